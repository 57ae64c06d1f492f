// The entry point of xlatsrc-pack.
#include <cstdio>
#include <string>
#include <vector>

#include "pack/command.hpp"
#include "platform/platform.hpp"

#ifdef _WIN32
// The arguments as Windows holds them, in UTF-16, taken into UTF-8: the
// narrow ones would have lost every character of a name that the ANSI code
// page lacks.
int wmain(int argc, wchar_t** argv) {
    xlatsrc::platform::open_standard_streams();
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(xlatsrc::platform::from_wide(argv[i]));
    return xlatsrc::run_pack_command(args, stdout, stderr, xlatsrc::process_messages());
}
#else
int main(int argc, char** argv) {
    xlatsrc::platform::open_standard_streams();
    return xlatsrc::run_pack_command(std::vector<std::string>(argv, argv + argc), stdout, stderr,
                                     xlatsrc::process_messages());
}
#endif
