# One layer probe (tests/layers/CMakeLists.txt), run as
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DTARGET=... -DHEADER=... [-DERROR=...] -P Probe.cmake
# It passes only when building TARGET stops at the probe's own include of
# HEADER, because the layer does not reach it. A HEADER missing from the
# source tree would stop the build the same way and test nothing: that fails,
# as does a probe that compiles or one that stops for any other reason. With
# ERROR, a probe that includes HEADER (which its layer reaches) passes when
# the build stops with that error at the probe's line 2 instead.
if(NOT EXISTS "${SOURCE_DIR}/${HEADER}")
  message(FATAL_ERROR "${HEADER} is not in the source tree, so ${TARGET} tests nothing: "
                      "name a header that exists and that the layer must not include")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE "." "\\." header "${HEADER}")
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: its layer reaches ${HEADER}")
endif()
if(DEFINED ERROR)
  if(NOT output MATCHES "${TARGET}\\.cpp:2:[0-9]+: error: [^\n]*${ERROR}")
    message(FATAL_ERROR "${TARGET} failed, but not with ${ERROR} at its line 2:\n${output}")
  endif()
  message(STATUS "${TARGET}: stopped with ${ERROR}")
  return()
endif()
if(NOT output MATCHES "${TARGET}\\.cpp:1:[0-9]+: fatal error: (${header}: No such file|'${header}' file not found)")
  message(FATAL_ERROR "${TARGET} failed, but not at its include of ${HEADER}:\n${output}")
endif()
message(STATUS "${TARGET}: ${HEADER} is out of its layer's reach")
