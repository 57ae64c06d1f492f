# Included by tests/CMakeLists.txt.
set(staged_prefix ${CMAKE_CURRENT_BINARY_DIR}/staged)
set(install_scripts ${CMAKE_CURRENT_SOURCE_DIR}/install)

add_test(NAME install.stage
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${staged_prefix}
            -DCONFIG=$<CONFIG> -P ${install_scripts}/stage.cmake)
set_tests_properties(install.stage PROPERTIES FIXTURES_SETUP xlatsrc_staged TIMEOUT 60 LABELS install)

xlatsrc_test(installed_lookup_tests LABEL install SOURCES
    e2e/installed_diagnostics_test.cpp
    e2e/installed_lookup_test.cpp
    PROPERTIES FIXTURES_REQUIRED xlatsrc_staged
)
target_compile_definitions(installed_lookup_tests PRIVATE
    XLATSRC_STAGED_PREFIX="${staged_prefix}")

# A consumer project against the staged install, and one that builds
# xlatsrc alongside with add_subdirectory.
set(consumer_args
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DGENERATOR=${CMAKE_GENERATOR}
    -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DC_COMPILER=${CMAKE_C_COMPILER}
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER})
add_test(NAME install.consumer
    COMMAND ${CMAKE_COMMAND} ${consumer_args} -DPREFIX=${staged_prefix}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/consumer -P ${install_scripts}/consumer_test.cmake)
set_tests_properties(install.consumer PROPERTIES FIXTURES_REQUIRED xlatsrc_staged TIMEOUT 120
                     LABELS install)
add_test(NAME install.consumer_alongside
    COMMAND ${CMAKE_COMMAND} ${consumer_args}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/consumer_alongside
            -P ${install_scripts}/consumer_test.cmake)
set_tests_properties(install.consumer_alongside PROPERTIES TIMEOUT 180 LABELS install)

find_program(XLATSRC_MAKE NAMES make gmake)
if(XLATSRC_MAKE)
    add_test(NAME install.make_rule
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPREFIX=${staged_prefix}
                -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/make_rule -DMAKE=${XLATSRC_MAKE}
                -DC_COMPILER=${CMAKE_C_COMPILER} -P ${install_scripts}/make_rule_test.cmake)
    set_tests_properties(install.make_rule PROPERTIES FIXTURES_REQUIRED xlatsrc_staged TIMEOUT 60
                         LABELS install)
else()
    message(STATUS "make not found: the test of the README's make rule is left out")
endif()

find_program(XLATSRC_MESON meson)
if(XLATSRC_MESON)
    add_test(NAME install.meson_rule
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPREFIX=${staged_prefix}
                -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/meson_rule -DMESON=${XLATSRC_MESON}
                -DC_COMPILER=${CMAKE_C_COMPILER} -P ${install_scripts}/meson_rule_test.cmake)
    set_tests_properties(install.meson_rule PROPERTIES FIXTURES_REQUIRED xlatsrc_staged TIMEOUT 120
                         LABELS install)
else()
    message(STATUS "meson not found: the test of the README's Meson recipe is left out")
endif()

find_program(XLATSRC_DPKG_DEB dpkg-deb)
if(XLATSRC_DPKG_DEB)
    add_test(NAME install.deb
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/deb -DCPACK=${CMAKE_CPACK_COMMAND}
                -DDPKG_DEB=${XLATSRC_DPKG_DEB} -DCONFIG=$<CONFIG> -DSTATIC_PROGRAM=${XLATSRC_STATIC_PROGRAM}
                -DC_COMPILER=${CMAKE_C_COMPILER}
                -P ${install_scripts}/deb_test.cmake)
    set_tests_properties(install.deb PROPERTIES TIMEOUT 120 LABELS install)
else()
    message(STATUS "dpkg-deb not found: the test of the Debian package is left out")
endif()
