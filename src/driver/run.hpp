// One run of the program, from the banner to the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "text/locale.hpp"

namespace xlatsrc {

// What a run takes from the process besides its command line.
struct run_context {
    locale_environment environment;  // the user's locale
    std::string locale_origin;       // where its name came from (platform::environment_locale_origin)
    bool quiet = false;              // no banner and no progress lines (XLATSRC_QUIET)
    std::FILE* console = stdout;     // the console lines
    std::FILE* errors = stderr;      // diagnostics and warnings; the console lines when the output is "-"
    messages language;               // the diagnostics' language (English unless a catalogue matches)
};

// Runs with the command line `args` (args[0] the program path); returns the
// exit status.
int run(const std::vector<std::string>& args, const run_context& context);

}  // namespace xlatsrc
