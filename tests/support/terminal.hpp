// Runs a program with its standard input, output and error on a new
// pseudo-terminal (POSIX only), as a user at a terminal runs it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xlatsrc::test {

// Runs `argv` in `working_directory` with exactly `environment`; everything
// it wrote to the terminal, with the terminal's CR LF line ends as LF.
std::string run_on_terminal(const std::vector<std::string>& argv,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& working_directory);

}  // namespace xlatsrc::test
