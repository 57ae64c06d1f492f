// The launcher's own options, in front of the compiler's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xlatsrc {

struct launcher_options {
    std::optional<std::string> definition;  // --def FILE
    std::optional<std::string> locale;      // --locale NAME
    std::optional<std::string> keep;        // --keep DIR
    std::vector<std::string> user_dirs;     // each --user-dir DIR
    bool help = false;
    bool version = false;
    std::vector<std::string> command;  // COMPILER ARG...
};

// Reads `args` (the program's arguments after its name) up to the first one
// that is not an option of the launcher's, which starts the compiler's
// command. Throws std::runtime_error with a message for the user on an
// option it does not know or one that lacks its value.
launcher_options parse_launcher_options(const std::vector<std::string>& args);

}  // namespace xlatsrc
