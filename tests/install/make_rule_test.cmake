# Runs the make pattern rule that README.md shows, taken from the README
# itself, with the program of a staged install found through PATH: builds a
# program written in Russian, checks that make then has nothing to do, and
# that an edited source, and an edited definition file, are translated again.
#
# SOURCE_DIR  xlatsrc's source tree
# PREFIX      the staged install
# WORK_DIR    a scratch directory, emptied first
# MAKE, C_COMPILER
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "```make\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no make block")
endif()
math(EXPR start "${start} + 8")
string(SUBSTRING "${readme}" ${start} -1 rule)
string(FIND "${rule}" "```" end)
string(SUBSTRING "${rule}" 0 ${end} rule)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/Makefile "${rule}\nhello: hello.c\n\t$(CC) -o $@ hello.c\n")
file(WRITE ${WORK_DIR}/hello.ru.c
     "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"Привет из make\\n\"); вернуть 0; }\n")

set_locale(C.UTF-8)
set(ENV{PATH} "${PREFIX}/bin:$ENV{PATH}")
set(make ${MAKE} --no-print-directory CC=${C_COMPILER} XLATSRC_DATA=${PREFIX}/share/xlatsrc hello)

run(log WORKING_DIRECTORY ${WORK_DIR} ${make})
expect_match("the first make" "${log}" "xlatsrc hello\\.ru\\.c hello\\.c")
run(output ${WORK_DIR}/hello)
expect_equal("the program's output" "${output}" "Привет из make\n")

run(log WORKING_DIRECTORY ${WORK_DIR} ${make})
expect_no_match("make with nothing changed" "${log}" "xlatsrc")

wait_for_next_tick()
file(WRITE ${WORK_DIR}/hello.ru.c
     "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"Снова make\\n\"); вернуть 0; }\n")
run(log WORKING_DIRECTORY ${WORK_DIR} ${make})
run(output ${WORK_DIR}/hello)
expect_equal("the program's output after an edit" "${output}" "Снова make\n")

# A ru.def of the project's own, newer than the translation, takes the
# installed one's place.
wait_for_next_tick()
file(READ ${PREFIX}/share/xlatsrc/ru.def pack)
insert_rule(edited "${pack}" "пусто" "void /* edited */")
file(WRITE ${WORK_DIR}/ru.def "${edited}")
run(log WORKING_DIRECTORY ${WORK_DIR} ${make})
file(READ ${WORK_DIR}/hello.c text)
expect_match("the translation after an edit of the definition file" "${text}" "void /\\* edited \\*/")
run(output ${WORK_DIR}/hello)
expect_equal("the program's output after the definition file's edit" "${output}" "Снова make\n")
