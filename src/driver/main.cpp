// The program's entry point.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "driver/run.hpp"

namespace {

int run_with(const std::vector<std::string>& args) {
    xlatsrc::platform::open_standard_streams();
    xlatsrc::run_context context;
    context.environment = xlatsrc::platform::environment_locale();
    context.locale_origin = xlatsrc::platform::environment_locale_origin();
    context.language = xlatsrc::process_messages();
    const char* quiet = std::getenv("XLATSRC_QUIET");
    context.quiet = quiet != nullptr && *quiet != '\0' && std::string_view(quiet) != "0";
    return xlatsrc::run(args, context);
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows holds them, in UTF-16: the narrow ones would have
// lost every character of a name that the ANSI code page lacks.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(xlatsrc::platform::from_wide(argv[i]));
    return run_with(args);
}
#else
int main(int argc, char** argv) { return run_with(std::vector<std::string>(argv, argv + argc)); }
#endif
