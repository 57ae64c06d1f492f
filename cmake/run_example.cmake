# Translates SOURCE with XLATSRC into WORK_DIR, compiles it with CC and runs it.
# The example is written in UTF-8, whatever the caller's locale.
set(ENV{LC_ALL} C.UTF-8)
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${SOURCE} NAME)
set(translated ${WORK_DIR}/${name})
file(REMOVE ${translated})
execute_process(COMMAND ${XLATSRC} ${SOURCE} ${translated}
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Translated source:")
file(READ ${translated} text)
message("${text}")
execute_process(COMMAND ${CC} -o ${WORK_DIR}/example ${translated} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Running the translated program:")
execute_process(COMMAND ${WORK_DIR}/example COMMAND_ERROR_IS_FATAL ANY)
