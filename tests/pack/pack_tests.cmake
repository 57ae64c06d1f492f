# The tests of xlatsrc-pack, and its checks run on what the project ships:
# every pack in definitions/, the word lists in definitions/README.md, and
# the tables its checks use. Included from tests/CMakeLists.txt after the
# pack tests, whose lists of packs and examples it shares.
xlatsrc_test(pack_tool_tests LABEL pack SOURCES
    pack/c_tokens_test.cpp
    pack/check_test.cpp
    pack/derived_packs_test.cpp
    pack/pack_file_test.cpp
    pack/word_list_test.cpp
    pack/word_units_test.cpp
    LIBRARIES xlatsrc_pack
)
if(NOT WIN32)
    # Devices, links and modes of the written files, and pseudo-terminals, are POSIX's.
    target_sources(pack_tool_tests PRIVATE pack/pack_lookup_test.cpp pack/pack_output_test.cpp
                   pack/pack_terminal_test.cpp)
endif()
target_compile_definitions(pack_tool_tests PRIVATE
    XLATSRC_PACK_TOOL="$<TARGET_FILE:xlatsrc-pack>"
    XLATSRC_EXAMPLES="${example_list}"
    XLATSRC_PACK_NAMES="${pack_list}"
    XLATSRC_C_COMPILER="${CMAKE_C_COMPILER}")
add_dependencies(pack_tool_tests xlatsrc-pack)

# Every shipped pack passes the check with no warning.
foreach(name IN LISTS XLATSRC_PACK_NAMES)
    add_test(NAME pack_check_${name}
             COMMAND xlatsrc-pack check ${PROJECT_SOURCE_DIR}/definitions/${name}.def)
    set_tests_properties(pack_check_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|error:" LABELS pack)
endforeach()

# The word lists of definitions/README.md are those of the packs
# (xlatsrc-pack word-lists definitions/README.md rewrites them).
add_test(NAME pack_word_lists
         COMMAND xlatsrc-pack word-lists --check ${PROJECT_SOURCE_DIR}/definitions/README.md)
set_tests_properties(pack_word_lists PROPERTIES LABELS pack)

# The committed tables of the checks are what Unicode's data generates;
# skipped where that data, or its edition, is not installed.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    foreach(table normalization letter_case)
        add_test(NAME generated_${table}
                 COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_${table}.py
                         --check ${PROJECT_SOURCE_DIR}/src/text/${table}_data.cpp)
        set_tests_properties(generated_${table} PROPERTIES SKIP_RETURN_CODE 77 LABELS generated)
    endforeach()
endif()

# The words of the standard headers' names that the check knows are what
# the installed GCC's headers give; skipped under another GCC.
if(Python3_Interpreter_FOUND)
    add_test(NAME generated_std_identifiers
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_std_identifiers.py
                     --check ${PROJECT_SOURCE_DIR}/src/tables/std_identifier_parts.cpp)
    set_tests_properties(generated_std_identifiers PROPERTIES SKIP_RETURN_CODE 77 LABELS generated)
endif()
