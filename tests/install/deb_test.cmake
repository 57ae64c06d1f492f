# Makes the Debian package with CPack, checks its metadata and layout, then
# unpacks it with dpkg-deb -x and runs the program from there: the
# definition files are found in the unpacked usr/share/xlatsrc.
#
# BUILD_DIR   the build tree (holds CPackConfig.cmake)
# SOURCE_DIR  xlatsrc's source tree
# WORK_DIR    a scratch directory, emptied first
# CPACK, DPKG_DEB, CONFIG
# STATIC_PROGRAM  true where the program is linked without shared libraries
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(config "")
if(CONFIG)
    set(config -C ${CONFIG})
endif()
run(log ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK_DIR}/package ${config})
file(GLOB debs ${WORK_DIR}/package/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb, got: ${debs}\n${log}")
endif()
get_filename_component(deb_name ${debs} NAME)
expect_match("the package's file name" "${deb_name}" "^xlatsrc_[0-9.]+-1_[a-z0-9]+\\.deb$")

# Metadata.
foreach(field Package Section Priority Maintainer Depends Description)
    run(value ${DPKG_DEB} --field ${debs} ${field})
    set(field_${field} "${value}")
endforeach()
expect_equal("Package" "${field_Package}" "xlatsrc\n")
expect_equal("Section" "${field_Section}" "devel\n")
expect_equal("Priority" "${field_Priority}" "optional\n")
expect_match("Maintainer" "${field_Maintainer}" "^[^<\n]+ <[^@>]+@[^>]+>\n$")
# The shared libraries the program is linked to, and none where it is static.
if(STATIC_PROGRAM)
    expect_equal("Depends" "${field_Depends}" "\n")
else()
    expect_match("Depends" "${field_Depends}" "libc6")
endif()
# A summary line, then a long description of indented lines.
expect_match("Description" "${field_Description}" "^[^\n]+\n( [^\n]+\n)+$")

# Everything under /usr, owned by root, with the usual modes.
run(listing ${DPKG_DEB} --contents ${debs})
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
foreach(entry IN LISTS entries)
    expect_match("owner" "${entry}" "^[-d][-rwx]+ root/root ")
    expect_match("location" "${entry}" " \\./(usr/.*)?$")
    if(entry MATCHES "^d")
        expect_match("a directory's mode" "${entry}" "^drwxr-xr-x ")
    elseif(entry MATCHES "usr/bin/")
        expect_match("the program's mode" "${entry}" "^-rwxr-xr-x ")
    else()
        expect_match("a file's mode" "${entry}" "^-rw-r--r-- ")
    endif()
endforeach()

set(root ${WORK_DIR}/root)
run(log ${DPKG_DEB} -x ${debs} ${root})
file(GLOB definitions RELATIVE ${SOURCE_DIR}/definitions ${SOURCE_DIR}/definitions/*.def)
foreach(file bin/xlatsrc share/man/man1/xlatsrc.1.gz bin/xlatsrc-cc share/man/man1/xlatsrc-cc.1.gz
        share/doc/xlatsrc/copyright
        bin/xlatsrc-pack share/man/man1/xlatsrc-pack.1.gz share/doc/xlatsrc/README.md
        share/doc/xlatsrc/reviews/ru.md
        share/doc/xlatsrc/changelog.Debian.gz
        lib/cmake/xlatsrc/xlatsrc-config.cmake lib/cmake/xlatsrc/xlatsrc-config-version.cmake
        lib/cmake/xlatsrc/xlatsrc_translate.cmake)
    if(NOT EXISTS ${root}/usr/${file})
        message(FATAL_ERROR "the package lacks /usr/${file}")
    endif()
endforeach()
if(EXISTS ${root}/usr/share/man/man1/xlatsrc.1)
    message(FATAL_ERROR "the manual page is not compressed")
endif()
run(page gzip -dc ${root}/usr/share/man/man1/xlatsrc.1.gz)
expect_match("the manual page" "${page}" "\n\\.TH XLATSRC 1 ")
run(changelog gzip -dc ${root}/usr/share/doc/xlatsrc/changelog.Debian.gz)
run(version ${DPKG_DEB} --field ${debs} Version)
string(STRIP "${version}" version)
expect_match("the changelog" "${changelog}" "^xlatsrc \\(${version}\\) ")

# The program runs from the unpacked tree, found through PATH as an
# installed one is, and finds every definition file in usr/share/xlatsrc.
set_locale(C.UTF-8)
set(ENV{PATH} "${root}/usr/bin:$ENV{PATH}")
set(work ${WORK_DIR}/work)
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/in.c "цел главная(пусто) { вернуть 0; }")
run(log WORKING_DIRECTORY ${work} xlatsrc in.c out.c)
expect_match("the two-argument form" "${log}" "\nGenerated: out\\.c\n$")
file(READ ${work}/out.c translated)
expect_equal("the translation with default.def" "${translated}" "int main(void) { return 0; } ")
foreach(definition IN LISTS definitions)
    if(NOT EXISTS ${root}/usr/share/xlatsrc/${definition})
        message(FATAL_ERROR "the package lacks /usr/share/xlatsrc/${definition}")
    endif()
    run(log WORKING_DIRECTORY ${work} xlatsrc in.c out-${definition}.c ${definition})
    expect_match("the run with ${definition}" "${log}" "\nGenerated: out-${definition}\\.c\n$")
    # Each pack has its reverse beside it and passes xlatsrc-pack's check.
    if(NOT definition STREQUAL "default.def")
        if(NOT EXISTS ${root}/usr/share/xlatsrc/reverse/${definition})
            message(FATAL_ERROR "the package lacks /usr/share/xlatsrc/reverse/${definition}")
        endif()
        run(log WORKING_DIRECTORY ${work} xlatsrc-pack check ${root}/usr/share/xlatsrc/${definition})
    endif()
endforeach()

# The compiler launcher from the unpacked tree finds a pack by its name too.
if(C_COMPILER)
    run(log WORKING_DIRECTORY ${work} xlatsrc-cc --def ru.def ${C_COMPILER} -c -o in.o in.c)
    if(NOT EXISTS ${work}/in.o)
        message(FATAL_ERROR "xlatsrc-cc made no object file: ${log}")
    endif()
endif()

# The editor support of every pack.
foreach(definition IN LISTS definitions)
    get_filename_component(lang ${definition} NAME_WE)
    if(lang STREQUAL "default")
        continue()
    endif()
    foreach(file vim/syntax/xlatsrc-${lang}.vim vscode/xlatsrc-${lang}/package.json
            vscode/xlatsrc-${lang}/syntaxes/xlatsrc-${lang}.c.tmLanguage.json)
        if(NOT EXISTS ${root}/usr/share/xlatsrc/editors/${file})
            message(FATAL_ERROR "the package lacks /usr/share/xlatsrc/editors/${file}")
        endif()
    endforeach()
endforeach()
if(NOT EXISTS ${root}/usr/share/xlatsrc/editors/vim/ftdetect/xlatsrc.vim)
    message(FATAL_ERROR "the package lacks the Vim file-type rule")
endif()
