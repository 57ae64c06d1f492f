// The program's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/platform.hpp"
#include "driver/run.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return xlatsrc::run(args, xlatsrc::platform::environment_locale(), stdout);
}
