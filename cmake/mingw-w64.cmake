# Cross-compiles the Windows build (xlatsrc.exe and the test programs) with
# mingw-w64 on a Linux host; the programs run under wine (see wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
# The POSIX threads flavour: its libstdc++ has std::thread and std::mutex,
# and the static link folds winpthread into the programs.
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and test discovery run the programs under wine, in a wine prefix of
# the build tree's own. The compiler's runtime DLLs are on its search path
# for the programs that tests compile and run themselves (the project's own
# programs are linked statically, and windows_imports checks xlatsrc.exe).
set(wine_run "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" "${CMAKE_BINARY_DIR}/wine")
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${dll_path}")
        get_filename_component(dll_dir "${dll_path}" DIRECTORY)
        get_filename_component(dll_dir "${dll_dir}" REALPATH)
        list(APPEND wine_run --dll-dir "${dll_dir}")
    endif()
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR "${wine_run}")
