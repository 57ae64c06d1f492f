// A scripted editor for the language server's tests: starts the built
// xlatsrc-lsp with pipes, sends it messages and waits for the ones expected.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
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

// The command that runs a copy of the server placed in `work`/bin beside
// the packs `packs`, with `args`.
std::vector<std::string> server_command(const std::filesystem::path& work, const std::vector<std::string>& packs,
                                        const std::vector<std::string>& args);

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

    // Every message that the server wrote so far, one a line.
    const std::string& transcript() const { return transcript_; }

    // Says shutdown and exit; the server's exit status.
    int finish();

private:
    std::optional<json> next(int timeout_ms);

    platform::piped_process process_;
    message_reader reader_;
    std::string transcript_;
};

// Protocol values and messages that the tests expect.
json position(int line, int character);
json range(int line, int from, int to);
std::string uri_of(const std::string& path);
json diagnostics(const std::string& uri, int version, const json& list);

// Any clangd on PATH, for the tests that need one and not each.
std::optional<std::string> some_clangd();

// Starts a server with clangd `clangd` in `dir` (its workspace), beside the
// Russian and German packs, initialized with `options`.
std::unique_ptr<lsp_client> start(const std::filesystem::path& dir, const std::string& clangd,
                                  const json& options = json::object(), const char* encoding = "utf-16");

void open(lsp_client& client, const std::string& uri, const std::string& text, const char* language = "c");

}  // namespace xlatsrc::test
