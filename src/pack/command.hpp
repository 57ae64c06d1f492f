// The command line of xlatsrc-pack: its subcommands, their files and their
// exit status (0, or 1 on an error or a wrong command line).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "messages/messages.hpp"

namespace xlatsrc {

// `args` as main receives them, program name first. Results go to `out`
// (the diagnostics of check are its result), warnings of the other
// subcommands and failures to `err`, its own words in `language`'s.
int run_pack_command(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                     const messages& language);

}  // namespace xlatsrc
