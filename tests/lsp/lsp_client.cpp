/*
 * Runs the built language server as a child process and plays the editor's side of the protocol
 * over its pipes. Outgoing messages are built as JSON, framed and written at once; incoming bytes
 * go through the frame reader, are added to the transcript and are then matched against what a
 * test expects. Messages read while waiting for another are dropped, so a test has to wait for
 * them in the order they arrive. A session is started with the initialize handshake, opens
 * documents, sends requests and ends with shutdown and exit. A wait that fails records a test
 * failure and returns null.
 */
#include "lsp/lsp_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/files.hpp"

namespace xlatsrc::test {

std::optional<std::string> on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty stream, so the loop does not run and nothing is found.
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        std::error_code error;
        // With the error code, a directory that is missing or cannot be read counts as a miss
        // instead of throwing. The execute permission is not looked at.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return std::nullopt;
}

bool holds(const json& actual, const json& expected) {
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        // Members that `actual` has beyond these are ignored: {"id": 1} is held by a reply with id
        // 1 and a result. The key is checked first because reading a missing key of a constant
        // object is not allowed.
        for (const auto& [key, value] : expected.items())
            if (!actual.contains(key) || !holds(actual[key], value)) return false;
        return true;
    }
    if (expected.is_array()) {
        // The sizes must agree, so an empty expected list matches nothing but an empty list; that
        // is how tests wait for a document without diagnostics. The elements may still carry extra
        // members.
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!holds(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

std::vector<std::string> server_command(const std::filesystem::path& work, const std::vector<std::string>& packs,
                                        const std::vector<std::string>& args) {
    const std::filesystem::path bin = work / "bin";
    std::filesystem::create_directories(bin);
    // copy_file throws if the target exists, so a work directory serves one server.
    std::filesystem::copy_file(XLATSRC_LSP_BINARY, bin / "xlatsrc-lsp");
    std::filesystem::permissions(bin / "xlatsrc-lsp", std::filesystem::perms::owner_all);
    for (const std::string& pack : packs)
        std::filesystem::copy_file(source_dir() / "definitions" / pack, bin / pack);
    std::vector<std::string> command{(bin / "xlatsrc-lsp").string()};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

namespace {

// A UTF-8 locale, and a home and cache inside the work directory, keep the user's settings and
// cached data out of the tests. PATH is passed on, with a plain default where it is unset.
std::vector<std::string> server_environment(const std::filesystem::path& work) {
    const char* path = std::getenv("PATH");
    return {"PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"), "LC_ALL=C.UTF-8",
            "HOME=" + work.string(), "XDG_CACHE_HOME=" + (work / "cache").string()};
}

}  // namespace

lsp_client::lsp_client(const std::filesystem::path& work, const std::vector<std::string>& packs,
                       const std::vector<std::string>& args)
    : process_(server_command(work, packs, args), server_environment(work)) {}

// A failed write ends this function alone; the caller goes on and meets the failure again when it
// waits for a reply.
void lsp_client::send_raw(const std::string& bytes) { ASSERT_TRUE(process_.write(bytes)); }

void lsp_client::request(int id, const std::string& method, const json& params) {
    send_raw(framed(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump()));
}

void lsp_client::notify(const std::string& method, const json& params) {
    send_raw(framed(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
}

std::optional<json> lsp_client::next(int timeout_ms) {
    for (;;) {
        // Frames already in the reader come first: one read can bring several, and waiting on the
        // pipe before handing them out could stall until the timeout.
        if (auto message = reader_.next()) {
            if (const auto* body = std::get_if<std::string>(&*message)) {
                transcript_ += *body + "\n";
                return json::parse(*body);
            }
            ADD_FAILURE() << "the server wrote a bad frame: " << std::get<framing_error>(*message).reason;
            continue;
        }
        // The timeout applies to each wait, so a message that arrives in pieces may take longer in
        // all. Timeout, read error and end of output all come back as nothing.
        if (platform::wait_readable({process_.output()}, timeout_ms) != 0) return std::nullopt;
        unsigned char buffer[1 << 16];
        const auto count = platform::read_some(process_.output(), buffer);
        if (!count || *count == 0) return std::nullopt;
        reader_.feed(std::string_view(reinterpret_cast<const char*>(buffer), *count));
    }
}

json lsp_client::wait_for(const json& expected, int timeout_seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    std::string seen;
    for (;;) {
        // What is left is worked out anew for each message, so a server that keeps sending other
        // messages cannot stretch the wait by a full timeout each time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const auto message = next(static_cast<int>(left.count()));
        if (!message) break;
        if (holds(*message, expected)) return *message;
        seen += message->dump() + "\n";
    }
    ADD_FAILURE() << "no message holds " << expected.dump() << "; seen:\n" << seen;
    return nullptr;
}

long lsp_client::clangd_id() const {
    const std::string id = std::to_string(process_.id());
    // Linux lists a thread's children in this file, and the main thread has the process's own id.
    // The first child is taken; if the file is missing or empty, the 0 stays.
    std::ifstream children("/proc/" + id + "/task/" + id + "/children");
    long child = 0;
    children >> child;
    return child;
}

int lsp_client::finish() {
    // An id far from the small ones that tests use, so that no earlier reply is taken for this
    // one. The reply is awaited before exit is sent, as the protocol asks.
    request(999999, "shutdown", nullptr);
    wait_for({{"id", 999999}});
    notify("exit", nullptr);
    return process_.finish(30000);
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }
// A range within one line, whose end is the unit after the last one, as in the protocol.
json range(int line, int from, int to) { return {{"start", position(line, from)}, {"end", position(line, to)}}; }

std::string uri_of(const std::string& path) { return "file://" + path; }

json diagnostics(const std::string& uri, int version, const json& list) {
    return {{"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", uri}, {"version", version}, {"diagnostics", list}}}};
}

std::optional<std::string> some_clangd() {
    for (const char* name : {"clangd-14", "clangd-19", "clangd"})
        if (auto found = on_path(name)) return found;
    return std::nullopt;
}

std::unique_ptr<lsp_client> start(const std::filesystem::path& dir, const std::string& clangd, const json& options,
                                  const char* encoding) {
    auto started = std::make_unique<lsp_client>(dir, std::vector<std::string>{"ru.def", "de.def"},
                                                std::vector<std::string>{"--clangd", clangd});
    lsp_client& client = *started;
    client.request(1, "initialize",
                   {{"processId", nullptr},
                    {"rootUri", uri_of(dir.string())},
                    {"capabilities", {{"general", {{"positionEncodings", {encoding}}}}}},
                    {"initializationOptions", options}});
    // The server has to confirm the encoding asked for, since the columns in the tests are counted
    // in its units.
    client.wait_for({{"id", 1}, {"result", {{"capabilities", {{"positionEncoding", encoding}}}}}});
    client.notify("initialized", json::object());
    return started;
}

void open(lsp_client& client, const std::string& uri, const std::string& text, const char* language) {
    // The version is fixed at 1, which is what tests expect in the diagnostics until they send a
    // change.
    client.notify("textDocument/didOpen",
                  {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}});
}

}  // namespace xlatsrc::test
