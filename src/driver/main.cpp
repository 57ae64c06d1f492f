// The program's entry point.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/platform.hpp"
#include "driver/run.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    xlatsrc::run_context context;
    context.environment = xlatsrc::platform::environment_locale();
    context.locale_origin = xlatsrc::platform::environment_locale_origin();
    const char* quiet = std::getenv("XLATSRC_QUIET");
    context.quiet = quiet != nullptr && *quiet != '\0' && std::string_view(quiet) != "0";
    return xlatsrc::run(args, context);
}
