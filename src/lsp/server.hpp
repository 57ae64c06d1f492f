// The language server's request routing: the editor's messages translated
// and passed to clangd, clangd's replies mapped back to the editor, clangd
// restarted with the open documents when it stops.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/clangd_process.hpp"
#include "lsp/document_store.hpp"
#include "lsp/framing.hpp"
#include "lsp/token_mapping.hpp"

namespace xlatsrc {

struct server_options {
    std::string program;                 // argv[0], where the packs are looked for
    std::optional<std::string> clangd;   // --clangd
};

class server {
public:
    explicit server(server_options options);

    // Serves standard input and output until the editor says exit or goes;
    // the process's exit status.
    int run();

private:
    using json = nlohmann::json;
    struct pending {
        json editor_id;
        std::string method;
        std::string uri;
        text_position at;
        std::pair<std::string, std::string> renamed{};  // a rename's new name, translated and native
    };

    void from_editor(const std::string& body);
    void editor_request(const json& message);
    void editor_notification(const json& message);
    void from_clangd(const std::string& body);
    void clangd_reply(const json& message);

    void initialize(const json& id, const json& params);
    // Passes a request about a position of a document to clangd, or answers
    // it where clangd cannot.
    void forward_position_request(const json& id, const std::string& method, const json& params);
    void forward_document_request(const json& id, const std::string& method, const json& params);
    void forward_workspace_symbol(const json& id, const json& params);
    void send_request(pending request, const std::string& method, json params);
    void answer_without_clangd(const pending& request);
    json mapped_result(const pending& request, const json& result);

    void start_clangd();
    void clangd_stopped();
    void send_clangd(const json& message);
    void open_in_clangd(document& doc);
    // Passes the mirror's new compile commands to clangd.
    void send_changed_commands();
    // Translates again the headers that changed (and `uri`'s document, where
    // others include it), and has clangd build the documents again.
    void headers_changed(const std::optional<std::string>& uri);
    void rebuild_in_clangd(const std::optional<std::string>& except);
    // After an edit of `doc`: the documents that may include it built again.
    void header_edited(const document& doc);
    json unmirrored(json message) const;
    void change_in_clangd(document& doc);
    void publish(const document& doc, const json* clangd_params);

    void send_editor(const json& message);
    void reply(const json& id, json result);
    void reply_error(const json& id, int code, const std::string& message);
    void show_message(int type, const std::string& message);
    void log(const std::string& message);

    server_options options_;
    position_encoding editor_encoding_ = position_encoding::utf16;
    std::unique_ptr<document_store> documents_;
    std::unique_ptr<clangd_process> clangd_;
    json clangd_initialize_;  // the initialize request's parameters, for restarts
    legend_translation legend_;        // of clangd's semantic tokens
    std::string clangd_inlay_hints_;   // clangd's method for them, empty where it has none
    std::map<long long, pending> pending_;  // by the id that clangd was given
    std::map<std::string, bool> in_clangd_;  // documents that clangd has open
    long long next_id_ = 1;
    std::vector<std::chrono::steady_clock::time_point> restarts_;
    bool watch_files_ = false;  // the editor watches files for us when asked
    bool initialized_ = false;
    bool shut_down_ = false;
    bool exit_ = false;
    bool editor_gone_ = false;
};

}  // namespace xlatsrc
