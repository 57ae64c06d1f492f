// One run of xlatsrc-cc: translate the user's files into a mirror tree, run
// the compiler on it, and give back its diagnostics and dependency files in
// the user's terms.
#pragma once

#include <string>
#include <vector>

namespace xlatsrc {

// Runs with the command line `args` (args[0] the program path); returns the
// exit status: the compiler's, or 1 when the launcher fails before it.
int launch(const std::vector<std::string>& args);

}  // namespace xlatsrc
