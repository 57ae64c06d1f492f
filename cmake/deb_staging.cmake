# Run by CPack between staging the install and making the Debian package:
# compresses the manual pages as Debian requires, and adds the Debian
# changelog that every package's documentation directory holds. gzip -9n
# leaves no name or time stamp in the header, so the package is
# reproducible (the changelog's date honours SOURCE_DATE_EPOCH).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(gzip gzip REQUIRED)
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB_RECURSE pages "${usr}/share/man/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND ${gzip} -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "${usr}/share/doc/${CPACK_PACKAGE_NAME}/changelog.Debian")
file(WRITE "${changelog}"
"${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium

  * Package of release ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${date}
")
execute_process(COMMAND ${gzip} -9nf "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
