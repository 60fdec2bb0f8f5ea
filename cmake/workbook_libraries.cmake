# The libraries of the spreadsheet workbooks: libxlsxwriter writes them,
# minizip (over zlib) and expat read them back. Each becomes an imported
# target: kestrin::xlsxwriter, kestrin::minizip, kestrin::expat.
#
# On the build machine they come from Debian's -dev packages, found with
# pkg-config. A Windows cross build takes the static libraries that the
# Windows set-up built from Debian's sources into KESTRIN_WINLIBS (a prefix
# with include/ and lib/).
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
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KESTRIN_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
  pkg_check_modules(KESTRIN_MINIZIP REQUIRED IMPORTED_TARGET minizip)
  pkg_check_modules(KESTRIN_EXPAT REQUIRED IMPORTED_TARGET expat)
  add_library(kestrin::xlsxwriter INTERFACE IMPORTED)
  target_link_libraries(kestrin::xlsxwriter INTERFACE PkgConfig::KESTRIN_XLSXWRITER)
  add_library(kestrin::minizip INTERFACE IMPORTED)
  target_link_libraries(kestrin::minizip INTERFACE PkgConfig::KESTRIN_MINIZIP)
  add_library(kestrin::expat INTERFACE IMPORTED)
  target_link_libraries(kestrin::expat INTERFACE PkgConfig::KESTRIN_EXPAT)
endif()
