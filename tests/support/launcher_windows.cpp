// xlatsrc_test_launcher REQUEST RESULT: performs the run_process call stored
// in the file REQUEST and writes its result to the file RESULT. Started by
// tests/support/process_windows.cpp in a new process under wine, it gives
// the child the ANSI code page that the new process was started with, and
// the console of the terminal it was started on.
#include <exception>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/process_request.hpp"

int main(int argc, char** argv) {
    using namespace xlatsrc::test;
    if (argc != 3) return 2;
    try {
        const auto request = decode_request(read_file(argv[1]));
        if (!request) return 2;
        write_file(argv[2], encode_result(run_request(*request)));
        return 0;
    } catch (const std::exception&) {
        return 2;
    }
}
