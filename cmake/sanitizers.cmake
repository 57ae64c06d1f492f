# Sanitizer builds: XLATSRC_SANITIZE runs the ordinary build (and its tests)
# under AddressSanitizer and UndefinedBehaviorSanitizer; XLATSRC_FUZZ adds
# libFuzzer's coverage instrumentation on top and builds the fuzz targets.
# Every report stops the program, so no finding can scroll by unnoticed.
option(XLATSRC_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(XLATSRC_FUZZ "Build the libFuzzer targets in fuzz/ (Clang only; implies XLATSRC_SANITIZE)" OFF)

if(XLATSRC_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "XLATSRC_FUZZ needs Clang (libFuzzer); the compiler is ${CMAKE_CXX_COMPILER_ID}")
    endif()
    set(XLATSRC_SANITIZE ON)
    target_compile_options(xlatsrc_options INTERFACE -fsanitize=fuzzer-no-link
        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
endif()

if(XLATSRC_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "XLATSRC_SANITIZE needs GCC or Clang")
    endif()
    # GCC's flow analysis sees through the sanitizers' checks badly and warns
    # of uninitialised values in standard library code (std::regex) that the
    # ordinary build shows to be sound.
    target_compile_options(xlatsrc_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
        $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    target_link_options(xlatsrc_options INTERFACE -fsanitize=address,undefined)
endif()
