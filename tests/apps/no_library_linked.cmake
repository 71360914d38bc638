# Fails when one of PROGRAMS (separated by colons) loads a library (as ldd
# lists it) whose line matches PATTERN, a regular expression; NAME says what
# those libraries are.
string(REPLACE ":" ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  execute_process(COMMAND ldd ${program} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${program} failed (${status})")
  endif()
  string(REGEX MATCHALL "[^\n]*(${PATTERN})[^\n]*" found "${libraries}")
  if(found)
    message(FATAL_ERROR "${program} links ${NAME}:\n${found}")
  endif()
  message(STATUS "${program}: no ${NAME}")
endforeach()
