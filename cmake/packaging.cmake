# CPack: a Debian package on Linux, a ZIP archive of the Windows build.
# `cpack` in the build directory makes it from the install rules.
set(XLATSRC_PACKAGE_MAINTAINER "xlatsrc developers <xlatsrc@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME xlatsrc)
set(CPACK_PACKAGE_VENDOR "xlatsrc developers")
set(CPACK_PACKAGE_CONTACT "${XLATSRC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preprocessor for C/C++ source written in any language")
set(CPACK_PACKAGE_DESCRIPTION
"xlatsrc translates C and C++ source whose keywords and identifiers are
written in a natural language, in any script, into standard C or C++ that
an ordinary compiler accepts. An editable definition file says what each
native keyword becomes and how native letters are spelled in Latin letters;
comments and literals pass through re-encoded. Definition files for several
languages and a CMake function for translating sources at build time are
included, and xlatsrc-cc, a compiler launcher that
compiles such sources in one step and reports the compiler's diagnostics
at the user's own files, lines and words; xlatsrc-pack checks, reverses
and converts definition files.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "xlatsrc-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
    # The archive unpacks into one directory holding bin and share.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_PACKAGE_SECTION devel)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The dependencies come from the shared libraries the program uses, when
    # the tool that finds them is here: the C library alone where the C++
    # runtime is linked in, none where the whole program is static.
    find_program(XLATSRC_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(XLATSRC_DPKG_SHLIBDEPS)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    elseif(NOT XLATSRC_STATIC_PROGRAM)
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
    endif()
    # What Debian expects and CPack does not do: compressed manual pages
    # and a changelog.
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_staging.cmake)
endif()

include(CPack)
