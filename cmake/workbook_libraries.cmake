# The libraries of the spreadsheet workbooks: libxlsxwriter writes them,
# minizip (over zlib) and expat read them back. Each becomes an imported
# target: kestrin::xlsxwriter, kestrin::minizip, kestrin::expat.
#
# All four are linked statically: Debian's shared libxlsxwriter loads
# OpenSSL's libcrypto (for MD5), and relocating it and the others doubled the
# processor time of every start of kestrin-cli.
#
# On the build machine, libxlsxwriter comes from KESTRIN_WORKBOOK_LIBS (a
# prefix with include/ and lib/ that scripts/deps/workbook_libs.sh native
# builds from Debian's source, with its own MD5); minizip, expat and zlib
# from the static libraries of Debian's -dev packages, their headers where
# pkg-config says. A Windows cross build takes the static libraries that the
# Windows set-up built from Debian's sources into KESTRIN_WINLIBS.
if(WIN32)
  set(KESTRIN_WINLIBS "" CACHE PATH "Prefix of the workbook libraries built for this Windows target")
  if(NOT KESTRIN_WINLIBS OR NOT EXISTS "${KESTRIN_WINLIBS}/include/xlsxwriter.h")
    message(FATAL_ERROR "The workbook libraries for Windows are not at KESTRIN_WINLIBS='${KESTRIN_WINLIBS}': "
                        "run scripts/deps/win_libs.sh and pass the prefix it prints")
  endif()
  foreach(lib xlsxwriter minizip expat z)
    find_library(KESTRIN_WINLIB_${lib} NAMES lib${lib}.a PATHS ${KESTRIN_WINLIBS}/lib NO_DEFAULT_PATH
                 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  endforeach()
  add_library(kestrin::zlib STATIC IMPORTED)
  set_target_properties(kestrin::zlib PROPERTIES IMPORTED_LOCATION ${KESTRIN_WINLIB_z}
                        INTERFACE_INCLUDE_DIRECTORIES ${KESTRIN_WINLIBS}/include)
  add_library(kestrin::minizip STATIC IMPORTED)
  set_target_properties(kestrin::minizip PROPERTIES IMPORTED_LOCATION ${KESTRIN_WINLIB_minizip}
                        INTERFACE_INCLUDE_DIRECTORIES "${KESTRIN_WINLIBS}/include/minizip;${KESTRIN_WINLIBS}/include"
                        INTERFACE_LINK_LIBRARIES kestrin::zlib)
  add_library(kestrin::xlsxwriter STATIC IMPORTED)
  set_target_properties(kestrin::xlsxwriter PROPERTIES IMPORTED_LOCATION ${KESTRIN_WINLIB_xlsxwriter}
                        INTERFACE_INCLUDE_DIRECTORIES ${KESTRIN_WINLIBS}/include
                        INTERFACE_LINK_LIBRARIES kestrin::minizip)
  add_library(kestrin::expat STATIC IMPORTED)
  set_target_properties(kestrin::expat PROPERTIES IMPORTED_LOCATION ${KESTRIN_WINLIB_expat}
                        INTERFACE_INCLUDE_DIRECTORIES ${KESTRIN_WINLIBS}/include
                        INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
else()
  # Where scripts/deps/workbook_libs.sh puts it: KESTRIN_WORKLIBS_ROOT/native,
  # by default under XDG_CACHE_HOME (or ~/.cache) in kestrin/worklibs, as the
  # environment says when the build folder is first configured.
  if(NOT "$ENV{KESTRIN_WORKLIBS_ROOT}" STREQUAL "")
    set(_kestrin_worklibs_root "$ENV{KESTRIN_WORKLIBS_ROOT}")
  elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_kestrin_worklibs_root "$ENV{XDG_CACHE_HOME}/kestrin/worklibs")
  else()
    set(_kestrin_worklibs_root "$ENV{HOME}/.cache/kestrin/worklibs")
  endif()
  set(KESTRIN_WORKBOOK_LIBS "${_kestrin_worklibs_root}/native" CACHE PATH
      "Prefix of the static libxlsxwriter built for the build machine")
  unset(_kestrin_worklibs_root)
  if(NOT EXISTS "${KESTRIN_WORKBOOK_LIBS}/include/xlsxwriter.h"
     OR NOT EXISTS "${KESTRIN_WORKBOOK_LIBS}/lib/libxlsxwriter.a")
    message(FATAL_ERROR "The static libxlsxwriter is not at KESTRIN_WORKBOOK_LIBS='${KESTRIN_WORKBOOK_LIBS}': "
                        "run scripts/deps/workbook_libs.sh native (scripts/deps.sh base runs it), "
                        "or pass -DKESTRIN_WORKBOOK_LIBS=PREFIX")
  endif()
  find_library(KESTRIN_WORKLIB_xlsxwriter NAMES libxlsxwriter.a PATHS ${KESTRIN_WORKBOOK_LIBS}/lib
               NO_DEFAULT_PATH REQUIRED)
  # Debian's static libraries, by their exact names: a plain name would find
  # the shared ones first.
  foreach(lib minizip expat z)
    find_library(KESTRIN_WORKLIB_${lib} NAMES lib${lib}.a REQUIRED)
  endforeach()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KESTRIN_MINIZIP REQUIRED minizip)
  pkg_check_modules(KESTRIN_EXPAT REQUIRED expat)
  add_library(kestrin::zlib STATIC IMPORTED)
  set_target_properties(kestrin::zlib PROPERTIES IMPORTED_LOCATION ${KESTRIN_WORKLIB_z})
  add_library(kestrin::minizip STATIC IMPORTED)
  set_target_properties(kestrin::minizip PROPERTIES IMPORTED_LOCATION ${KESTRIN_WORKLIB_minizip}
                        INTERFACE_INCLUDE_DIRECTORIES "${KESTRIN_MINIZIP_INCLUDE_DIRS}"
                        INTERFACE_LINK_LIBRARIES kestrin::zlib)
  add_library(kestrin::xlsxwriter STATIC IMPORTED)
  set_target_properties(kestrin::xlsxwriter PROPERTIES IMPORTED_LOCATION ${KESTRIN_WORKLIB_xlsxwriter}
                        INTERFACE_INCLUDE_DIRECTORIES ${KESTRIN_WORKBOOK_LIBS}/include
                        INTERFACE_LINK_LIBRARIES kestrin::minizip)
  add_library(kestrin::expat STATIC IMPORTED)
  set_target_properties(kestrin::expat PROPERTIES IMPORTED_LOCATION ${KESTRIN_WORKLIB_expat}
                        INTERFACE_INCLUDE_DIRECTORIES "${KESTRIN_EXPAT_INCLUDE_DIRS}")
endif()
