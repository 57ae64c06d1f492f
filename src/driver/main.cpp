// The program's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/platform.hpp"
#include "driver/run.hpp"

#ifdef _WIN32
// The arguments as Windows holds them, in UTF-16: the narrow ones would have
// lost every character of a name that the ANSI code page lacks.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(xlatsrc::platform::from_wide(argv[i]));
    return xlatsrc::run(args, xlatsrc::platform::environment_locale(), stdout);
}
#else
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return xlatsrc::run(args, xlatsrc::platform::environment_locale(), stdout);
}
#endif
