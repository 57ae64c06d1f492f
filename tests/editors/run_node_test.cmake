# Runs a node test whose packages come from MODULES; says SKIPPED where they
# have not been installed. ARGS are the test's arguments, separated by |.
if(NOT EXISTS ${MODULES}/vscode-textmate)
    message("SKIPPED: ${MODULES} lacks the test's packages; run `npm ci` in ${MODULES}/..")
    return()
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${NODE} ${SCRIPT} ${args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed")
endif()
