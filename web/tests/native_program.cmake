# Builds the native xlatsrc that the page's tests compare the module with,
# in the default preset's build directory (configured first where it is not).
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P native_program.cmake
if(NOT EXISTS ${BUILD_DIR}/build.ninja)
    execute_process(COMMAND ${CMAKE_COMMAND} --preset default WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot configure the default preset in ${SOURCE_DIR}")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target xlatsrc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot build xlatsrc in ${BUILD_DIR}")
endif()
