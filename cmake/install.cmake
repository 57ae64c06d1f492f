# What `cmake --install` puts under the prefix. The directories are fixed,
# not taken from GNUInstallDirs: the program finds its definition files
# from its own location as ../share/xlatsrc, so bin and share/xlatsrc must
# stay side by side.
include(CMakePackageConfigHelpers)

set(XLATSRC_DATA_DIR share/xlatsrc)
set(config_dir lib/cmake/xlatsrc)

install(TARGETS xlatsrc EXPORT xlatsrc_targets RUNTIME DESTINATION bin)
# The compiler launcher.
install(TARGETS xlatsrc-cc EXPORT xlatsrc_targets RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/doc/xlatsrc-cc.1 DESTINATION share/man/man1)
# The language server, which runs clangd through POSIX pipes (native
# builds only, see CMakeLists.txt).
if(TARGET xlatsrc-lsp)
    install(TARGETS xlatsrc-lsp EXPORT xlatsrc_targets RUNTIME DESTINATION bin)
    install(FILES ${PROJECT_SOURCE_DIR}/doc/xlatsrc-lsp.1 DESTINATION share/man/man1)
endif()

# default.def and every language pack.
file(GLOB definition_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/definitions/*.def)
install(FILES ${definition_files} DESTINATION ${XLATSRC_DATA_DIR})

# Editor support generated from the packs: VS Code extensions (directories,
# and .vsix files where vsce was at hand) and Vim syntax files.
install(DIRECTORY ${XLATSRC_EDITORS_DIR}/ DESTINATION ${XLATSRC_DATA_DIR}/editors)

install(FILES ${PROJECT_SOURCE_DIR}/doc/xlatsrc.1 DESTINATION share/man/man1)

# xlatsrc-pack, the reverse packs the build makes with it, and the packs'
# documentation.
install(TARGETS xlatsrc-pack EXPORT xlatsrc_targets RUNTIME DESTINATION bin)
install(FILES ${XLATSRC_REVERSE_PACK_FILES} DESTINATION ${XLATSRC_DATA_DIR}/reverse)
install(FILES ${PROJECT_SOURCE_DIR}/doc/xlatsrc-pack.1 DESTINATION share/man/man1)
# The message catalogues, in the places the programs look for them.
foreach(language IN LISTS XLATSRC_MESSAGE_LANGUAGES)
    install(FILES ${XLATSRC_LOCALE_DIR}/${language}/LC_MESSAGES/xlatsrc.mo
            DESTINATION share/locale/${language}/LC_MESSAGES)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/definitions/README.md DESTINATION share/doc/xlatsrc)
# The packs' review records, which the README links to beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/definitions/reviews DESTINATION share/doc/xlatsrc)
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright DESTINATION share/doc/xlatsrc)

# The CMake package. The program runs on the build machine whatever the
# consumer compiles for, so the version check ignores the pointer size.
install(EXPORT xlatsrc_targets NAMESPACE xlatsrc:: FILE xlatsrc-targets.cmake
        DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/xlatsrc-config.cmake.in
    ${PROJECT_BINARY_DIR}/package/xlatsrc-config.cmake
    INSTALL_DESTINATION ${config_dir}
    PATH_VARS XLATSRC_DATA_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/xlatsrc-config-version.cmake
    COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES
    ${PROJECT_BINARY_DIR}/package/xlatsrc-config.cmake
    ${PROJECT_BINARY_DIR}/package/xlatsrc-config-version.cmake
    ${PROJECT_SOURCE_DIR}/cmake/xlatsrc_translate.cmake
    DESTINATION ${config_dir})
