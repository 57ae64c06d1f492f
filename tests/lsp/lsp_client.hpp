// A scripted editor for the language server's tests: starts the built
// xlatsrc-lsp with pipes, sends it messages and waits for the ones expected.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/framing.hpp"
#include "platform/process.hpp"

namespace xlatsrc::test {

using json = nlohmann::json;

// The path of a program on PATH, or nothing.
std::optional<std::string> on_path(const std::string& name);

// Whether every member of `expected` is in `actual` with an equal value (or,
// for objects, one that holds it); arrays match element by element.
bool holds(const json& actual, const json& expected);

class lsp_client {
public:
    // Runs a copy of the server placed in `work` beside the packs `packs`
    // (which the sources' names ask for), with `args`.
    lsp_client(const std::filesystem::path& work, const std::vector<std::string>& packs,
               const std::vector<std::string>& args);

    void send_raw(const std::string& bytes);
    void request(int id, const std::string& method, const json& params);
    void notify(const std::string& method, const json& params);

    // The first message from now on that holds `expected`; the others read
    // on the way are dropped. A failed expectation after `timeout_seconds`.
    json wait_for(const json& expected, int timeout_seconds = 30);

    // The server's process id, and its clangd's (0 where it has none).
    long server_id() const { return process_.id(); }
    long clangd_id() const;

    // Says shutdown and exit; the server's exit status.
    int finish();

private:
    std::optional<json> next(int timeout_ms);

    platform::piped_process process_;
    message_reader reader_;
};

}  // namespace xlatsrc::test
