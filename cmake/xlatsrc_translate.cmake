# xlatsrc_translate(<out_var> DEFINITION <file> SOURCES <file>... [LOCALE <name>])
#
# Translates native-language sources at build time. Each source gets one
# custom command that writes its translation to
#   ${CMAKE_CURRENT_BINARY_DIR}/xlatsrc_translated/<its path below CMAKE_CURRENT_SOURCE_DIR>
# (a source outside that directory goes there under its file name), and
# <out_var> is set to the list of translated files, in the order given:
#
#   xlatsrc_translate(app_sources DEFINITION ${xlatsrc_DATA_DIR}/ru.def
#                     SOURCES main.c util.c util.h LOCALE C.UTF-8)
#   add_executable(app ${app_sources})
#
# A translation is redone when its source, the definition file or the
# program changes; the program runs quietly (XLATSRC_QUIET), so that the
# build prints its own line for each source and xlatsrc only its failures. Headers the sources include by a relative name belong in
# SOURCES too, so that their translations lie beside the translated sources.
#
# DEFINITION  the definition file; a relative path is taken from
#             CMAKE_CURRENT_SOURCE_DIR. The packs that come with xlatsrc are
#             in ${xlatsrc_DATA_DIR}.
# LOCALE      the locale the command runs in (it sets LC_ALL), which decides
#             the encoding the sources are read in, and the output's when
#             line 2 of the definition file is empty. Without it the command
#             runs in the locale of whoever runs the build; name the encoding
#             the sources are saved in (for example C.UTF-8) so that a build
#             in another locale, such as a CI job's "C", reads them alike.
#
# The program is the target xlatsrc::xlatsrc: the imported one of an
# installed package, or the one built alongside when xlatsrc is part of the
# build through add_subdirectory.
function(xlatsrc_translate out_var)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEFINITION;LOCALE" "SOURCES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "xlatsrc_translate: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_DEFINITION)
        message(FATAL_ERROR "xlatsrc_translate: DEFINITION <file> is required")
    endif()
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "xlatsrc_translate: SOURCES <file>... is required")
    endif()
    if(NOT TARGET xlatsrc::xlatsrc)
        message(FATAL_ERROR "xlatsrc_translate: no xlatsrc::xlatsrc target; "
                            "use find_package(xlatsrc) or add_subdirectory first")
    endif()

    # The program takes a relative definition name from its own directory,
    # so the definition is always passed as an absolute path.
    get_filename_component(definition "${arg_DEFINITION}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(environment XLATSRC_QUIET=1)
    if(DEFINED arg_LOCALE)
        list(APPEND environment "LC_ALL=${arg_LOCALE}")
    endif()
    set(program "${CMAKE_COMMAND}" -E env ${environment} "$<TARGET_FILE:xlatsrc::xlatsrc>")

    set(outputs "")
    foreach(source IN LISTS arg_SOURCES)
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
        if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
            get_filename_component(relative "${source}" NAME)
        endif()
        set(output "${CMAKE_CURRENT_BINARY_DIR}/xlatsrc_translated/${relative}")
        get_filename_component(output_dir "${output}" DIRECTORY)
        file(MAKE_DIRECTORY "${output_dir}")
        # xlatsrc compares the output's time with the source's and the
        # definition file's itself, so a rerun after either changed writes it.
        add_custom_command(OUTPUT "${output}"
            COMMAND ${program} "${source}" "${output}" "${definition}"
            DEPENDS "${source}" "${definition}" xlatsrc::xlatsrc
            COMMENT "Translating ${relative}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    set(${out_var} "${outputs}" PARENT_SCOPE)
endfunction()
