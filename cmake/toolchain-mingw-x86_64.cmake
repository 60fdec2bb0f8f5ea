# Cross build of the same sources for 64-bit Windows. The tests run this one
# under wine where the machine's kernel runs no 32-bit code (wine's 32-bit
# loader is a 32-bit Linux program).
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
set(KESTRIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KESTRIN_WINE_NAMES wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
