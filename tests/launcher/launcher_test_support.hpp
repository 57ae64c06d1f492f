// Running the built xlatsrc-cc in a test's own directory.
#pragma once

#include <string>
#include <vector>

#include "support/english_messages.hpp"
#include "support/files.hpp"
#include "support/process.hpp"

namespace xlatsrc::test {

// The launcher run in `dir` with `args`, in the C.UTF-8 locale unless
// `locale` says otherwise, its messages in English unless `environment` sets
// LANGUAGE; its standard error and output together.
inline process_result run_launcher(const temp_dir& dir, const std::vector<std::string>& args,
                                   const std::string& locale = "C.UTF-8",
                                   std::vector<std::pair<std::string, std::string>> environment = {}) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", XLATSRC_CC_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    environment.emplace_back("LC_ALL", locale);
    environment.emplace_back("TMPDIR", dir.path().string());
    process_options options;
    options.environment = std::move(environment);
    options.working_directory = dir.path().string();
    return run_process(argv, english_unless_asked(std::move(options)));
}

inline std::string pack_path(const std::string& language) {
    return (source_dir() / "definitions" / (language + ".def")).string();
}

}  // namespace xlatsrc::test
