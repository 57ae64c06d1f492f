# Run by CPack between staging the install and making the package:
# compresses the manual pages as Debian requires (gzip -9, no name or
# time stamp in the header, so the package is reproducible).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(gzip gzip REQUIRED)
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND ${gzip} -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
