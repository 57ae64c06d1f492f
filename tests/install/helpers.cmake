# Helpers for the scripts that test the installed layout.

# run(<output_var> <command>...): runs the command, fails the test with its
# output when it fails, and stores its standard output and error in
# <output_var>. WORKING_DIRECTORY may follow the output variable.
function(run output_var)
    set(dir "")
    set(args ${ARGN})
    list(GET args 0 first)
    if(first STREQUAL "WORKING_DIRECTORY")
        list(GET args 1 dir)
        list(REMOVE_AT args 0 1)
    endif()
    if(dir)
        set(where WORKING_DIRECTORY ${dir})
    else()
        set(where "")
    endif()
    execute_process(COMMAND ${args} ${where} RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        list(JOIN args " " command)
        message(FATAL_ERROR "failed (${status}): ${command}\n${output}")
    endif()
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# expect_equal(<what> <actual> <expected>)
function(expect_equal what actual expected)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${what}: expected\n[${expected}]\nbut got\n[${actual}]")
    endif()
endfunction()

# expect_match(<what> <text> <regex>) and expect_no_match(...)
function(expect_match what text regex)
    if(NOT text MATCHES "${regex}")
        message(FATAL_ERROR "${what}: expected a match of [${regex}] in\n${text}")
    endif()
endfunction()
function(expect_no_match what text regex)
    if(text MATCHES "${regex}")
        message(FATAL_ERROR "${what}: expected no match of [${regex}] in\n${text}")
    endif()
endfunction()

# wait_for_next_tick(): lets the clock move on, so that a file written next
# is newer than everything a build has just written, even on a file system
# with coarse time stamps.
function(wait_for_next_tick)
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
endfunction()

# Runs with an explicit locale and nothing of the caller's.
function(set_locale name)
    unset(ENV{LANG})
    unset(ENV{LC_CTYPE})
    set(ENV{LC_ALL} ${name})
endfunction()

# insert_rule(<out_var> <definition text> <key> <value>): the definition text
# with a rule put first, after its two header lines, where it wins over the
# file's own rule for the same key.
function(insert_rule out_var text key value)
    string(FIND "${text}" "\n" first)
    math(EXPR first "${first} + 1")
    string(SUBSTRING "${text}" ${first} -1 rest)
    string(FIND "${rest}" "\n" second)
    math(EXPR header "${first} + ${second} + 1")
    string(SUBSTRING "${text}" 0 ${header} head)
    string(SUBSTRING "${text}" ${header} -1 rules)
    set(${out_var} "${head}${key}\n${value}\n${rules}" PARENT_SCOPE)
endfunction()
