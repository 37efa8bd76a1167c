# Plays the recording script, then checks ostakpro-sim --replay's exit code on
# the game it kept and on files that are not good replays.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SIM} ${SCRIPT} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/demo.ostakreplay)
  message(FATAL_ERROR "the recording script failed (${rc}) or kept no replay")
endif()
file(MAKE_DIRECTORY ${WORK}/a-folder.ostakreplay)
execute_process(COMMAND mkfifo ${WORK}/a-pipe.ostakreplay)
set(cases
  "0;${WORK}/demo.ostakreplay"
  "1;${CORPUS}/mismatch-flipped-action.ostakreplay"
  "1;${CORPUS}/mismatch-result.ostakreplay"
  "2;${CORPUS}/damaged-cut-steps.ostakreplay"
  "2;${CORPUS}/otherrules-99.ostakreplay"
  "2;${CORPUS}/notreplay-text.ostakreplay"
  "2;${WORK}/no-such-file.ostakreplay"
  "2;${WORK}/a-folder.ostakreplay"
  "2;${WORK}/a-pipe.ostakreplay")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} expected)
  list(GET cases ${j} path)
  execute_process(COMMAND ${SIM} --replay ${path} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL "${expected}")
    message(FATAL_ERROR "--replay ${path}: exit ${rc}, expected ${expected}\n${out}${err}")
  endif()
  if(expected EQUAL 0 AND NOT out MATCHES "replayed score=[0-9]+ lines=[0-9]+ level=[0-9] pieces=[0-9]+")
    message(FATAL_ERROR "--replay ${path} printed no result:\n${out}")
  endif()
endforeach()
