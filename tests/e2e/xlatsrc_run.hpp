// Runs the built program in a fresh directory, as a user would.
#pragma once

#include <string>
#include <vector>

#include "support/english_messages.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "text/locale.hpp"

namespace xlatsrc::test {

// The console lines every run prints first.
inline const std::string banner =
    "xlatsrc C/C++ preprocessor v1.0\n"
    "Translates C/C++ source written in any language into standard C/C++.\n"
    "\n";

// A definition file in UTF-8 with its mark: line 1, then `locale`, then the
// rules as key and value lines.
inline std::string definition_text(const std::string& locale,
                                   const std::vector<std::pair<std::string, std::string>>& rules) {
    std::string text = "\xEF\xBB\xBFtest definitions\n" + locale + "\n";
    for (const auto& [key, value] : rules) text += key + "\n" + value + "\n";
    return text;
}

// A console program's output with its lines ended by LF: on Windows the C
// runtime ends them with CR LF.
inline std::string console_text(std::string output) {
#ifdef _WIN32
    std::string text;
    for (std::size_t i = 0; i < output.size(); ++i)
        if (output.compare(i, 2, "\r\n") != 0) text += output[i];
    return text;
#else
    return output;
#endif
}

// The options of a run in `dir` under `locale`. The Windows program takes
// its locale from the ANSI code page, not from LC_ALL: there the child gets
// the code page of the locale's encoding.
inline process_options xlatsrc_options(const temp_dir& dir, const std::string& locale = "C.UTF-8") {
    process_options options{{{"LC_ALL", locale}}, dir.path().string(), {}};
#ifdef _WIN32
    options.ansi_code_page = select_locale(locale, {}).enc->code_page;
#endif
    return options;
}

// Runs xlatsrc with `args` and explicit options; the console lines and those
// of standard error end with LF.
inline process_result run_xlatsrc(std::vector<std::string> args, const process_options& options) {
    const std::vector<std::string> command = xlatsrc_command();
    args.insert(args.begin(), command.begin(), command.end());
    process_result result = run_process(args, options);
    result.output = console_text(std::move(result.output));
    result.errors = console_text(std::move(result.errors));
    return result;
}

// Runs xlatsrc with `args` (program path first) in `dir`, under `locale`,
// its messages in English.
inline process_result run_xlatsrc(const temp_dir& dir, std::vector<std::string> args,
                                  const std::string& locale = "C.UTF-8") {
    return run_xlatsrc(std::move(args), english_unless_asked(xlatsrc_options(dir, locale)));
}

// Starts xlatsrc with `args` in `dir`, under `locale`, without waiting for
// it, its messages in English.
inline running_process start_xlatsrc(const temp_dir& dir, std::vector<std::string> args,
                                     const std::string& locale = "C.UTF-8") {
    const std::vector<std::string> command = xlatsrc_command();
    args.insert(args.begin(), command.begin(), command.end());
    return start_process(args, english_unless_asked(xlatsrc_options(dir, locale)));
}

}  // namespace xlatsrc::test
