# What both mingw-w64 toolchain files share; they set KESTRIN_MINGW_PREFIX
# and CMAKE_SYSTEM_PROCESSOR first. The "posix" thread flavour of the
# compilers; programs linked statically, the C++ runtime and the thread
# library included, so they run on a bare Windows without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${KESTRIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRIN_MINGW_PREFIX}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The workbook libraries built for this target by scripts/deps/win_libs.sh
# (through workbook_libs.sh), which keeps them outside the clone:
# KESTRIN_WINLIBS_ROOT/TARGET, by default
# under XDG_CACHE_HOME (or ~/.cache) in kestrin/winlibs, as the environment
# says when the build folder is first configured. -DKESTRIN_WINLIBS=PREFIX
# names another prefix.
if(NOT "$ENV{KESTRIN_WINLIBS_ROOT}" STREQUAL "")
  set(_kestrin_winlibs_root "$ENV{KESTRIN_WINLIBS_ROOT}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_kestrin_winlibs_root "$ENV{XDG_CACHE_HOME}/kestrin/winlibs")
else()
  set(_kestrin_winlibs_root "$ENV{HOME}/.cache/kestrin/winlibs")
endif()
set(KESTRIN_WINLIBS "${_kestrin_winlibs_root}/${KESTRIN_MINGW_PREFIX}" CACHE PATH
    "Prefix of the workbook libraries built for this Windows target")
unset(_kestrin_winlibs_root)

# ctest runs the test programs under wine where it is installed (Debian
# keeps the 64-bit loader, which the wine command doesn't pick when wine32 is
# installed too, in /usr/lib/wine).
find_program(KESTRIN_WINE NAMES ${KESTRIN_WINE_NAMES} wine PATHS /usr/lib/wine)
if(KESTRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRIN_WINE})
endif()
