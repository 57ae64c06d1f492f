# Installs the build tree BUILD_DIR under a fresh PREFIX, for the tests that
# use the installed layout. CONFIG: the configuration to install, if any.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)
file(REMOVE_RECURSE ${PREFIX})
set(config "")
if(CONFIG)
    set(config --config ${CONFIG})
endif()
run(output ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} ${config})
