// One run of the program, from the banner to the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "text/locale.hpp"

namespace xlatsrc {

// Runs with the command line `args` (args[0] the program path) in the given
// environment, printing the console lines on `console`; returns the exit status.
int run(const std::vector<std::string>& args, const locale_environment& environment,
        std::FILE* console);

}  // namespace xlatsrc
