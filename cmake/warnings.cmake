# Warnings for every target of the project. No warning is switched off.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wshadow -Wundef)
endif()
