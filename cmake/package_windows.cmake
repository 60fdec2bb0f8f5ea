# The Windows package: a zip with both programs, the settings file and a
# short readme (Windows line ends for the text files).
#
#   cmake --build build-win32 --target package_zip   ->  build-win32/kestrin-windows-<arch>.zip
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KESTRIN_PACKAGE_ARCH x86)
else()
  set(KESTRIN_PACKAGE_ARCH x64)
endif()
set(KESTRIN_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(KESTRIN_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/kestrin-windows-${KESTRIN_PACKAGE_ARCH}.zip)

include(${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake)
foreach(name Kestrin.ini README.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/${name})
  kestrin_crlf_text(${PROJECT_SOURCE_DIR}/packaging/windows/${name} ${KESTRIN_PACKAGE_DIR}/text/${name})
endforeach()

add_custom_command(
  OUTPUT ${KESTRIN_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KESTRIN_PACKAGE_DIR}/files
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRIN_PACKAGE_DIR}/files
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kestrin> $<TARGET_FILE:kestrin-cli>
          ${KESTRIN_PACKAGE_DIR}/text/Kestrin.ini ${KESTRIN_PACKAGE_DIR}/text/README.txt ${KESTRIN_PACKAGE_DIR}/files/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KESTRIN_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${KESTRIN_PACKAGE_DIR}/files
          ${CMAKE_COMMAND} -E tar cf ${KESTRIN_PACKAGE_ZIP} --format=zip
          kestrin.exe kestrin-cli.exe Kestrin.ini README.txt
  DEPENDS kestrin kestrin-cli ${PROJECT_SOURCE_DIR}/packaging/windows/Kestrin.ini
          ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
  COMMENT "Packing ${KESTRIN_PACKAGE_ZIP}"
  VERBATIM)
add_custom_target(package_zip DEPENDS ${KESTRIN_PACKAGE_ZIP})
