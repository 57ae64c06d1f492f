/*
 * Runs clangd as a child process and passes framed messages both ways. The constructor tries one
 * command after another until a process starts; send frames each body, and receive feeds the bytes
 * that arrived to a reader kept between calls, so a message may be completed by a later call.
 */
#include "lsp/clangd_process.hpp"

#include <stdexcept>

namespace xlatsrc {

namespace {

// No index files in the user's directories, and only clangd's errors in
// the editor's log.
const std::vector<std::string> clangd_options{"--background-index=false", "--log=error"};

}  // namespace

clangd_process::clangd_process(const std::optional<std::string>& command, const std::string& database_dir) {
    // A named command is the only one tried; the default names are no fallback for it.
    const std::vector<std::string> commands = command ? std::vector<std::string>{*command} : clangd_commands;
    std::string tried;
    for (const std::string& candidate : commands) {
        std::vector<std::string> args{candidate};
        args.insert(args.end(), clangd_options.begin(), clangd_options.end());
        args.push_back("--compile-commands-dir=" + database_dir);
        try {
            process_ = std::make_unique<platform::piped_process>(args);
            command_ = candidate;
            return;
        } catch (const std::runtime_error& failure) {
            tried += (tried.empty() ? "" : "; ") + candidate + ": " + failure.what();
        }
    }
    throw std::runtime_error("cannot start clangd (" + tried + ")");
}

bool clangd_process::send(const std::string& body) { return process_->write(framed(body)); }

bool clangd_process::receive(std::vector<std::variant<std::string, framing_error>>& messages) {
    unsigned char buffer[1 << 16];
    const auto count = platform::read_some(process_->output(), buffer);
    if (count) reader_.feed(std::string_view(reinterpret_cast<const char*>(buffer), *count));
    while (auto next = reader_.next()) messages.push_back(std::move(*next));
    // Messages may have been appended even when this is false, so the caller handles them before
    // it stops.
    return count && *count != 0;
}

}  // namespace xlatsrc
