# A text file with Windows line ends (CR LF), as Notepad on older Windows
# wants them, whatever line ends its source has.
#
#   include(crlf_text.cmake) ... kestrin_crlf_text(IN OUT)
#   cmake -DIN=FILE -DOUT=FILE -P cmake/crlf_text.cmake
function(kestrin_crlf_text in out)
  file(READ ${in} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${out} "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED IN AND DEFINED OUT)
  kestrin_crlf_text(${IN} ${OUT})
endif()
