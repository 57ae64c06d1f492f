# The generated editor support, checked by the real editors' engines: Vim
# loads the syntax files, and the TextMate engine of VS Code (with VS Code's
# own C and C++ grammars, from editors/node_modules) runs the grammars; the
# extensions' client runs in node against a stand-in of VS Code.
# Each runs over every pack's example, translated by the program.
find_program(XLATSRC_VIM vim)
find_program(XLATSRC_NODE node)
if(XLATSRC_VIM)
    add_test(NAME editors.vim
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/editors/vim_syntax_test.py
                ${XLATSRC_EDITORS_DIR} ${PROJECT_SOURCE_DIR} $<TARGET_FILE:xlatsrc> ${XLATSRC_VIM})
    set_tests_properties(editors.vim PROPERTIES LABELS editors)
endif()
if(XLATSRC_NODE)
    # Skipped, with its reason, where `npm ci` has not been run in editors/.
    add_test(NAME editors.vscode
        COMMAND ${CMAKE_COMMAND}
            -DNODE=${XLATSRC_NODE}
            -DMODULES=${PROJECT_SOURCE_DIR}/editors/node_modules
            -DREQUIRES=vscode-textmate
            -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/editors/vscode_grammar_test.mjs
            -DARGS=${XLATSRC_EDITORS_DIR}|${PROJECT_SOURCE_DIR}|$<TARGET_FILE:xlatsrc>|${Python3_EXECUTABLE}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/editors/run_node_test.cmake)
    set_tests_properties(editors.vscode PROPERTIES SKIP_REGULAR_EXPRESSION "^SKIPPED:" LABELS editors)
    # The extensions' client, bundled and packed where esbuild and vsce are.
    add_test(NAME editors.vscode-client
        COMMAND ${CMAKE_COMMAND}
            -DNODE=${XLATSRC_NODE}
            -DMODULES=${PROJECT_SOURCE_DIR}/editors/node_modules
            -DREQUIRES=esbuild
            -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/editors/vscode_client_test.mjs
            -DARGS=${XLATSRC_EDITORS_DIR}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/editors/run_node_test.cmake)
    set_tests_properties(editors.vscode-client PROPERTIES SKIP_REGULAR_EXPRESSION "^SKIPPED:" LABELS editors)
endif()
