# cmake -DOBJDUMP=<objdump> -DPROGRAM=<file.exe> -P check_windows_imports.cmake
# Fails unless the program imports only DLLs that every Windows system has:
# a statically linked build needs no compiler runtime beside it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM}: no imported DLLs found in the dump")
endif()
set(system_dlls kernel32 user32 advapi32 shell32 ole32 ws2_32 ntdll msvcrt ucrtbase)
set(foreign "")
foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: *" "" dll "${import}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" name)
    string(REGEX REPLACE "\\.dll$" "" name "${name}")
    # The universal C runtime's API sets are part of Windows too.
    if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
        list(APPEND foreign "${dll}")
    endif()
    message(STATUS "${PROGRAM} imports ${dll}")
endforeach()
if(foreign)
    message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not have: ${foreign}")
endif()
