# Builds tests/consumer, a program written in Russian translated by
# xlatsrc_translate(), and runs it; then checks that editing a source or the
# definition file translates again, and that nothing else does.
#
# SOURCE_DIR    xlatsrc's source tree
# WORK_DIR      a scratch directory, emptied first
# PREFIX        a staged install to take xlatsrc from; without it, xlatsrc
#               is built alongside with add_subdirectory
# GENERATOR, MAKE_PROGRAM, C_COMPILER, CXX_COMPILER: as the outer build's
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/tests/consumer/ DESTINATION ${WORK_DIR}/src)
set(build ${WORK_DIR}/build)

# The build's own locale reads UTF-8 bytes one by one and would leave every
# Russian word alone: the LOCALE argument must be what makes it work.
set_locale(C)

set(configure ${CMAKE_COMMAND} -S ${WORK_DIR}/src -B ${build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_C_COMPILER=${C_COMPILER})
if(PREFIX)
    list(APPEND configure -DCMAKE_PREFIX_PATH=${PREFIX})
    # The imported program, not one found elsewhere.
    list(APPEND configure -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
         -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
else()
    list(APPEND configure -DXLATSRC_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
         -DCMAKE_BUILD_TYPE=Release)
endif()

function(build_and_run expected_output)
    run(build_log ${CMAKE_COMMAND} --build ${build} --parallel 4)
    set(build_log "${build_log}" PARENT_SCOPE)
    run(output ${build}/greeting)
    expect_equal("the program's output" "${output}" "${expected_output}")
endfunction()

# 1. Configure and build with the definition file that comes with xlatsrc.
run(log ${configure})
build_and_run("Привет из сборки: 5\n")
expect_match("the first build" "${build_log}" "Translating main\\.c")
file(READ ${build}/xlatsrc_translated/summa.c translated)
expect_equal("the translated summa.c" "${translated}"
             "#include \"summa.h\"\n\nint summa(int a, int b) {\n    return a + b;\n}\n ")

# 2. Nothing changed: nothing is translated again.
build_and_run("Привет из сборки: 5\n")
expect_no_match("a build with nothing changed" "${build_log}" "Translating")

# 3. An edited source is translated again, and only that one.
wait_for_next_tick()
file(READ ${WORK_DIR}/src/main.c text)
string(REPLACE "Привет из сборки" "Снова привет" text "${text}")
file(WRITE ${WORK_DIR}/src/main.c "${text}")
build_and_run("Снова привет: 5\n")
expect_match("the build after editing main.c" "${build_log}" "Translating main\\.c")
expect_no_match("the build after editing main.c" "${build_log}" "Translating summa")

# 4. An edited definition file translates every source again, although the
# translations are newer than their sources. The definition is a file of
# the test's own, to be edited: every character rule for у applies, so a
# second one spells it "uu".
set(rules "цел\nint\nвернуть\nreturn\nглавная\nmain\nпусто\nvoid\nпечатьф\nprintf\n#включить\n#include\n")
string(APPEND rules "с\ns\nу\nu\nм\nm\nа\na\nб\nb\n")
file(WRITE ${WORK_DIR}/edit.def "test definitions\nC.UTF-8\n${rules}")
run(log ${configure} -DCONSUMER_DEFINITION=${WORK_DIR}/edit.def)
build_and_run("Снова привет: 5\n")
wait_for_next_tick()
file(APPEND ${WORK_DIR}/edit.def "у\nu\n")
build_and_run("Снова привет: 5\n")
foreach(name main.c summa.c summa.h)
    expect_match("the build after editing the definition" "${build_log}" "Translating ${name}")
    file(READ ${build}/xlatsrc_translated/${name} translated)
    expect_match("the translated ${name}" "${translated}" "suumma")
endforeach()
