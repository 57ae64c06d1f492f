// clangd, started with pipes, spoken to in framed JSON-RPC messages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lsp/framing.hpp"
#include "platform/process.hpp"

namespace xlatsrc {

// The commands tried for clangd when none is named: the first on PATH.
inline const std::vector<std::string> clangd_commands{"clangd", "clangd-19", "clangd-14"};

class clangd_process {
public:
    // Starts `command`, else the first of clangd_commands that starts, with
    // the compile commands in `database_dir`; throws std::runtime_error
    // saying what was tried and why it failed.
    clangd_process(const std::optional<std::string>& command, const std::string& database_dir);

    // Sends one message body; false when clangd reads no more.
    bool send(const std::string& body);
    // Where clangd's output is waited for.
    platform::native_file output() const { return process_->output(); }
    // Reads what clangd wrote and appends the bodies (or framing errors) that
    // are complete; false at the end of its output.
    bool receive(std::vector<std::variant<std::string, framing_error>>& messages);
    // Ends clangd (waiting `timeout_ms` for it to go by itself); its exit status.
    int finish(int timeout_ms) { return process_->finish(timeout_ms); }

    const std::string& command() const { return command_; }
    long id() const { return process_->id(); }

private:
    std::string command_;
    std::unique_ptr<platform::piped_process> process_;
    message_reader reader_;
};

}  // namespace xlatsrc
