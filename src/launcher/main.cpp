// The compiler launcher's entry point.
#include <string>
#include <vector>

#include "launcher/launch.hpp"
#include "platform/platform.hpp"

#ifdef _WIN32
// The arguments as Windows holds them, in UTF-16, held in UTF-8 from here
// on: the narrow ones would have lost every character of a name that the
// ANSI code page lacks.
int wmain(int argc, wchar_t** argv) {
    xlatsrc::platform::open_standard_streams();
    xlatsrc::platform::write_errors_unchanged();
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(xlatsrc::platform::from_wide(argv[i]));
    return xlatsrc::launch(args);
}
#else
int main(int argc, char** argv) {
    xlatsrc::platform::open_standard_streams();
    xlatsrc::platform::write_errors_unchanged();
    return xlatsrc::launch(std::vector<std::string>(argv, argv + argc));
}
#endif
