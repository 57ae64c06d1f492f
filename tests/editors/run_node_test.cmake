# Runs a node test that needs the package REQUIRES from MODULES; says SKIPPED
# where it has not been installed. ARGS are the test's arguments, separated by |.
if(NOT EXISTS ${MODULES}/${REQUIRES})
    message("SKIPPED: ${MODULES} lacks ${REQUIRES}; run `npm ci` in ${MODULES}/..")
    return()
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${NODE} ${SCRIPT} ${args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed")
endif()
