// A Windows command line, the one string in which a Windows process gets
// its arguments. Portable text work, so that it is tested on every system.
#pragma once

#include <string>
#include <vector>

namespace xlatsrc::platform {

// `args` joined by spaces, each quoted where needed so that the C runtime
// splits the line into them again: backslashes doubled only before a quote.
std::string windows_command_line(const std::vector<std::string>& args);

}  // namespace xlatsrc::platform
