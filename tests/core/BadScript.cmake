# A line the simulator cannot understand stops it with status 2, naming the line.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bad.sim "start\n\n# comment\nkey sideways\nprint\n")
execute_process(COMMAND ${SIM} ${CMAKE_CURRENT_BINARY_DIR}/bad.sim
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}")
endif()
if(NOT err MATCHES "line 4")
  message(FATAL_ERROR "error does not name line 4: ${err}")
endif()
if(out MATCHES "score=")
  message(FATAL_ERROR "the run went on past the bad line")
endif()
