# Runs the Meson recipe that README.md shows, taken from the README itself,
# with the program of a staged install found through PATH: builds a program
# written in Russian, checks that a second build has nothing to do, and that
# an edited definition file is translated again.
#
# SOURCE_DIR  xlatsrc's source tree
# PREFIX      the staged install
# WORK_DIR    a scratch directory, emptied first
# MESON, C_COMPILER
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "```meson\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no meson block")
endif()
math(EXPR start "${start} + 9")
string(SUBSTRING "${readme}" ${start} -1 recipe)
string(FIND "${recipe}" "```" end)
string(SUBSTRING "${recipe}" 0 ${end} recipe)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/meson.build "${recipe}")
file(WRITE ${WORK_DIR}/hello.ru.c
     "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"Привет из meson\\n\"); вернуть 0; }\n")
file(READ ${PREFIX}/share/xlatsrc/ru.def pack)
file(WRITE ${WORK_DIR}/ru.def "${pack}")

set_locale(C.UTF-8)
set(ENV{PATH} "${PREFIX}/bin:$ENV{PATH}")
set(ENV{CC} ${C_COMPILER})
run(log WORKING_DIRECTORY ${WORK_DIR} ${MESON} setup build)
run(log WORKING_DIRECTORY ${WORK_DIR} ${MESON} compile -C build)
run(output ${WORK_DIR}/build/hello)
expect_equal("the program's output" "${output}" "Привет из meson\n")

run(log WORKING_DIRECTORY ${WORK_DIR} ${MESON} compile -C build)
expect_match("a build with nothing changed" "${log}" "no work to do")

wait_for_next_tick()
insert_rule(edited "${pack}" "пусто" "void /* edited */")
file(WRITE ${WORK_DIR}/ru.def "${edited}")
run(log WORKING_DIRECTORY ${WORK_DIR} ${MESON} compile -C build)
file(GLOB_RECURSE translated ${WORK_DIR}/build/*hello.ru.c)
list(LENGTH translated count)
expect_equal("the translations in the build" "${count}" "1")
file(READ ${translated} text)
expect_match("the translation after an edit of the definition file" "${text}" "void /\\* edited \\*/")
run(output ${WORK_DIR}/build/hello)
expect_equal("the program's output after the edit" "${output}" "Привет из meson\n")
