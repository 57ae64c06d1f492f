/*
 * Runs the language server as a go-between: one loop waits for the editor and for clangd and hands
 * each whole message to that side's handler. A request from the editor has its document and places
 * translated and goes to clangd under an id of the server's own, and pending_ keeps what is needed
 * to map the reply back. Notifications keep three states in step: the document store, the files in
 * the mirror, and in_clangd_, the documents clangd has open. Initialize must come first, since it
 * creates the document store. When clangd is missing or stops, the server goes on with what the
 * translation alone can answer.
 */
#include "lsp/server.hpp"

#include <iostream>

#include "lsp/edit_mapping.hpp"
#include "lsp/reply_mapping.hpp"
#include "lsp/symbol_mapping.hpp"
#include "lsp/token_mapping.hpp"
#include "platform/platform.hpp"
#include "platform/process.hpp"

namespace xlatsrc {

namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int internal_error = -32603;
constexpr int server_not_initialized = -32002;
constexpr int request_failed = -32803;

// The requests about a place in a document that clangd answers.
const std::vector<std::string> position_requests{
    "textDocument/hover",          "textDocument/completion",     "textDocument/definition",
    "textDocument/declaration",    "textDocument/typeDefinition", "textDocument/implementation",
    "textDocument/references",     "textDocument/documentHighlight", "textDocument/signatureHelp",
    "textDocument/rename"};

// The requests about a whole document (or a range of it).
const std::vector<std::string> document_requests{"textDocument/documentSymbol", "textDocument/semanticTokens/full",
                                                 "textDocument/codeAction", "textDocument/inlayHint"};

// Whether `uri` names a header, which other documents may include.
bool is_header_name(std::string_view uri) {
    // The comparison is case-sensitive, which is why .H stands beside .h.
    for (const char* suffix : {".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".inl", ".H"})
        if (uri.ends_with(suffix)) return true;
    return false;
}

// A rename whose edits cannot all be mapped: refused whole.
struct unmappable_rename {};

// clangd restarts at most this often in a minute; then it is given up.
constexpr std::size_t restarts_a_minute = 5;

// Invalid UTF-8 is replaced here; with the library's default handler, dump would throw on it and
// the whole message would be lost.
std::string dumped(const nlohmann::json& message) {
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

server::server(server_options options) : options_(std::move(options)) {}

// Everything happens on this one loop, so handlers need no locks, but a slow one delays both
// sides. The loop ends on the exit notification, on the end of input, on a failed write to the
// editor or on a failed wait.
int server::run() {
    // With this, writing to a clangd or an editor that has gone fails as an ordinary error that
    // the code can handle, where the signal would end the process.
    platform::ignore_broken_pipes();
    message_reader editor_reader;
    while (!exit_ && !editor_gone_) {
        // The list is made anew on each pass, because the previous message may have started,
        // replaced or dropped clangd. The editor is at index 0, which the test of ready below
        // relies on.
        std::vector<platform::native_file> sources{platform::standard_input()};
        if (clangd_) sources.push_back(clangd_->output());
        const int ready = platform::wait_readable(sources, -1);
        if (ready < 0) break;
        if (ready == 0) {
            unsigned char buffer[1 << 16];
            const auto count = platform::read_some(platform::standard_input(), buffer);
            if (count) editor_reader.feed(std::string_view(reinterpret_cast<const char*>(buffer), *count));
            // One read may bring several messages or only part of one. All complete ones are
            // handled now, as the next wait looks only at new input and not at what the reader
            // holds.
            while (!exit_ && !editor_gone_) {
                auto next = editor_reader.next();
                if (!next) break;
                if (const auto* error = std::get_if<framing_error>(&*next))
                    log("a message from the editor dropped: " + error->reason);
                else
                    from_editor(std::get<std::string>(*next));
            }
            // Looked at only after the buffered messages are handled, so an editor that writes and
            // closes at once still has its last messages served.
            if (!count || *count == 0) editor_gone_ = true;
        } else {
            std::vector<std::variant<std::string, framing_error>> messages;
            // May return messages together with the news that the output has closed; these are
            // handled before clangd_stopped fails the requests still waiting.
            const bool open = clangd_->receive(messages);
            for (const auto& message : messages) {
                if (const auto* error = std::get_if<framing_error>(&message))
                    log("a message from clangd dropped: " + error->reason);
                else
                    from_clangd(std::get<std::string>(message));
            }
            // Must come last, since it resets clangd_ and may put a new process in its place.
            if (!open) clangd_stopped();
        }
    }
    if (clangd_) {
        // This id is not entered in pending_, as the loop is over and nobody will read the reply.
        send_clangd({{"jsonrpc", "2.0"}, {"id", next_id_++}, {"method", "shutdown"}, {"params", nullptr}});
        send_clangd({{"jsonrpc", "2.0"}, {"method", "exit"}, {"params", nullptr}});
        clangd_->finish(2000);
    }
    // Zero needs both shutdown and exit, as the protocol asks; an exit without shutdown or a lost
    // editor gives 1.
    return exit_ && shut_down_ ? 0 : 1;
}

// The editor's side.

void server::from_editor(const std::string& body) {
    // The third argument makes a parse error a discarded value and not an exception, so it can be
    // answered with the protocol's own code.
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        reply_error(nullptr, parse_error, "Parse error: the message is no JSON");
        return;
    }
    const bool has_id = message.is_object() && message.contains("id");
    // A copy that stays valid for the error replies in the handlers below.
    const json id = has_id ? message["id"] : json(nullptr);
    // Checks the id's type and the method's before dispatching, so the two handlers can read the
    // method as a string without testing it again.
    if (!message.is_object() || (has_id && !id.is_number_integer() && !id.is_string()) ||
        !message.contains("method") || !message["method"].is_string()) {
        // A response from the editor answers nothing that we asked.
        if (message.is_object() && has_id && (message.contains("result") || message.contains("error"))) return;
        // An id of a wrong type is not sent back; null takes its place, as JSON-RPC has it for an
        // id that cannot be told.
        reply_error(has_id && (id.is_number_integer() || id.is_string()) ? id : json(nullptr), invalid_request,
                    "Invalid Request: no JSON-RPC request or notification");
        return;
    }
    // The handlers read parameters with at and get, and leave missing or mistyped fields to these
    // catches. JSON exceptions are caught first because they derive from std::exception too. A
    // request gets an error reply, while a notification is only logged, since it has no id to
    // answer.
    try {
        if (has_id)
            editor_request(message);
        else
            editor_notification(message);
    } catch (const json::exception& failure) {
        if (has_id)
            reply_error(id, invalid_params, std::string("Invalid params: ") + failure.what());
        else
            log(std::string("a notification dropped: ") + failure.what());
    } catch (const std::exception& failure) {
        // Nothing the editor sends ends the server: memory, say, may run short for one message.
        if (has_id)
            reply_error(id, internal_error, std::string("Internal error: ") + failure.what());
        else
            log(std::string("a notification dropped: ") + failure.what());
    }
}

void server::editor_request(const json& message) {
    const json& id = message["id"];
    const std::string method = message["method"];
    const json params = message.value("params", json::object());
    // Tested before the initialized_ check, as this is the one request that is allowed before it.
    if (method == "initialize") {
        if (initialized_) return reply_error(id, invalid_request, "the server is initialized already");
        return initialize(id, params);
    }
    // More than a formality: documents_ is null until initialize has run, and everything below
    // uses it.
    if (!initialized_) return reply_error(id, server_not_initialized, "the server is not initialized");
    if (shut_down_) return reply_error(id, invalid_request, "the server is shut down");
    if (method == "shutdown") {
        // Only marks the state. clangd goes on running until the loop in run ends, but further
        // requests are refused and notifications other than exit are dropped.
        shut_down_ = true;
        return reply(id, nullptr);
    }
    // A method's list decides how it is forwarded: with its position mapped, or with an optional
    // range mapped. A method added to a list also needs its case in mapped_result, or its reply is
    // taken for a list of locations.
    if (std::find(position_requests.begin(), position_requests.end(), method) != position_requests.end())
        return forward_position_request(id, method, params);
    if (std::find(document_requests.begin(), document_requests.end(), method) != document_requests.end())
        return forward_document_request(id, method, params);
    if (method == "workspace/symbol") return forward_workspace_symbol(id, params);
    reply_error(id, method_not_found, "xlatsrc-lsp does not serve " + method);
}

void server::editor_notification(const json& message) {
    const std::string method = message["method"];
    // Taken in any state, even before initialize, so the editor can end the server at all times.
    if (method == "exit") {
        exit_ = true;
        return;
    }
    if (!initialized_ || shut_down_) return;
    const json params = message.value("params", json::object());
    if (method == "initialized") {
        // Editors tell of changed files only when asked: the headers and the build's commands.
        if (!watch_files_) return;
        // The editor's response to this carries an id with a result or an error, and from_editor
        // drops it.
        send_editor({{"jsonrpc", "2.0"},
                     {"id", "xlatsrc-lsp-watch"},
                     {"method", "client/registerCapability"},
                     {"params",
                      {{"registrations",
                        {{{"id", "xlatsrc-lsp-watch"},
                          {"method", "workspace/didChangeWatchedFiles"},
                          {"registerOptions",
                           {{"watchers",
                             {{{"globPattern", "**/*.{h,hh,hpp,hxx,h++,inc,inl,H}"}},
                              {{"globPattern", "**/compile_commands.json"}}}}}}}}}}}});
    } else if (method == "textDocument/didOpen") {
        const json& item = params.at("textDocument");
        // Vim's compound filetypes (c.xlatsrc-ru) are the language before the dot for clangd.
        std::string language = item.value("languageId", "c");
        // "c.xlatsrc-ru" becomes "c"; without a dot, find gives npos and substr keeps the whole
        // name.
        language = language.substr(0, language.find('.'));
        document& doc = documents_->open(item.at("uri"), language, item.value("version", 0), item.at("text"));
        // A failed translation is reported at once, because clangd cannot report it.
        if (doc.failure) publish(doc, nullptr);
        open_in_clangd(doc);
        header_edited(doc);
    } else if (method == "textDocument/didChange") {
        document* doc = documents_->find(params.at("textDocument").at("uri").get<std::string>());
        if (doc == nullptr) return log("a change of a document that is not open dropped");
        // The changes are applied in the order given, since each range counts in the text that the
        // changes before it left. A change without a range replaces the whole text.
        for (const json& change : params.at("contentChanges")) {
            std::optional<std::pair<text_position, text_position>> range;
            if (change.contains("range")) {
                const json& r = change["range"];
                range.emplace(text_position{r.at("start").at("line"), r.at("start").at("character")},
                              text_position{r.at("end").at("line"), r.at("end").at("character")});
            }
            documents_->change(*doc, range, change.at("text").get<std::string>());
        }
        // Without a version from the editor it is counted on, so that diagnostics for the text
        // before this change are still told apart by their version.
        doc->version = params["textDocument"].value("version", doc->version + 1);
        // Translates once, after the last change, since the text between two changes of one
        // message may be incomplete.
        documents_->translate(*doc);
        if (doc->failure) publish(*doc, nullptr);
        change_in_clangd(*doc);
        header_edited(*doc);
    } else if (method == "textDocument/didSave") {
        const std::string uri = params.at("textDocument").at("uri");
        const document* doc = documents_->find(uri);
        // clangd is told only of documents it has open, and by the URI it knows them under.
        if (doc != nullptr && in_clangd_.contains(uri))
            send_clangd({{"jsonrpc", "2.0"},
                         {"method", method},
                         {"params", {{"textDocument", {{"uri", doc->clangd_uri}}}}}});
        // A save may change what other documents include, so every header is looked at again and
        // not just this file.
        headers_changed(std::nullopt);
    } else if (method == "textDocument/didClose") {
        const std::string uri = params.at("textDocument").at("uri");
        const document* doc = documents_->find(uri);
        // The erase also tells whether clangd had the document open, so the didClose goes out only
        // to match an earlier didOpen.
        if (doc != nullptr && in_clangd_.erase(uri) != 0)
            send_clangd({{"jsonrpc", "2.0"},
                         {"method", method},
                         {"params", {{"textDocument", {{"uri", doc->clangd_uri}}}}}});
        // An empty list clears the document's diagnostics in the editor; they would otherwise stay
        // after the close.
        if (doc != nullptr)
            send_editor({{"jsonrpc", "2.0"},
                         {"method", "textDocument/publishDiagnostics"},
                         {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
        // Comes after the uses of doc above, which points into the store.
        documents_->close(uri);
        // The documents that include it read it from the disk again.
        if (is_header_name(uri)) headers_changed(uri);
    } else if (method == "workspace/didChangeWatchedFiles") {
        // A compile_commands.json among them gives the documents other
        // commands, whose search paths decide which header names are the user's.
        for (const auto& [uri, open] : documents_->documents()) {
            // The loop's reference is const, so the document is looked up again for translate to
            // change it.
            document& doc = *documents_->find(uri);
            // Copied before translate replaces it, so that only documents whose translation really
            // changed, or that clangd lacks, are sent again.
            const std::string before = doc.translation ? doc.translation->output : std::string();
            documents_->translate(doc);
            if (doc.failure)
                publish(doc, nullptr);
            else if (doc.translation->output != before || !in_clangd_.contains(uri))
                open_in_clangd(doc);
        }
        // Called once more after the loop, because a change of commands may leave every
        // translation as it was, and then no document has been sent with them.
        send_changed_commands();
        headers_changed(std::nullopt);
    } else if (method == "$/cancelRequest") {
        // The editor knows only its own id, so clangd's is found by searching. The entry stays in
        // pending_: clangd still answers a cancelled request, with a result or an error, and that
        // answer goes on to the editor.
        for (const auto& [clangd_id, request] : pending_)
            if (request.editor_id == params.value("id", json(nullptr)))
                send_clangd({{"jsonrpc", "2.0"}, {"method", method}, {"params", {{"id", clangd_id}}}});
    }
}

// Reads the editor's options, creates the document store, prepares the message that clangd is
// started with, and answers. initialized_ is set only after the parameters have been read, so a
// wrongly typed one gives an error reply and the editor may try again.
void server::initialize(const json& id, const json& params) {
    const json& capabilities = params.value("capabilities", json::object());
    json encodings = json::array();
    if (capabilities.contains("general")) encodings = capabilities["general"].value("positionEncodings", encodings);
    // UTF-8 is taken wherever it stands in the editor's list, as it is also how clangd is asked to
    // count. Without it the editor is answered with utf-16, the protocol's default.
    for (const json& encoding : encodings)
        if (encoding == "utf-8") editor_encoding_ = position_encoding::utf8;
    if (capabilities.contains("workspace") && capabilities["workspace"].is_object()) {
        const json watched = capabilities["workspace"].value("didChangeWatchedFiles", json::object());
        // Registering for file changes later is allowed only when the editor declares
        // dynamicRegistration, so the answer is kept for the initialized notification.
        watch_files_ = watched.is_object() && watched.value("dynamicRegistration", false);
    }
    std::optional<std::string> named;
    const json options = params.value("initializationOptions", json::object());
    if (options.is_object() && options.contains("definition")) named = options["definition"].get<std::string>();
    workspace where;
    const auto add_folder = [&](const json& uri) {
        // Other schemes have no path on this machine for the store to use and are skipped.
        if (uri.is_string() && uri.get<std::string>().starts_with("file://"))
            where.folders.push_back(path_of_uri(uri.get<std::string>()));
    };
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array())
        for (const json& folder : params["workspaceFolders"]) add_folder(folder.value("uri", json(nullptr)));
    // Added after the workspace folders, so an editor that sends only the older rootUri still
    // gives a folder.
    add_folder(params.value("rootUri", json(nullptr)));
    json clangd_options = options.is_object() ? options.value("clangd", json::object()) : json::object();
    // The build directory, as clangd's own option names it; clangd reads the mirror's instead.
    for (const json* named_in : std::initializer_list<const json*>{&options, &clangd_options})
        if (named_in->is_object() && named_in->contains("compilationDatabasePath"))
            where.database_dir = (*named_in)["compilationDatabasePath"].get<std::string>();
    // Taken out of what goes on to clangd, which would otherwise read the user's compile commands
    // and miss the mirror's, which name the translated files.
    if (clangd_options.is_object()) clangd_options.erase("compilationDatabasePath");
    // Must follow the choice of encoding above, which the store is given once, here.
    documents_ = std::make_unique<document_store>(options_.program, named, editor_encoding_, where);

    // What clangd may send is set by what the mapping code can turn back, and not by the editor's
    // own abilities. UTF-8 is asked for twice: in the protocol's field and in clangd's older
    // extension, offsetEncoding.
    json clangd_capabilities{
        {"general", {{"positionEncodings", {"utf-8"}}}},
        {"offsetEncoding", {"utf-8"}},
        {"textDocument",
         {{"publishDiagnostics", {{"relatedInformation", true}, {"versionSupport", true}}},
          {"synchronization", {{"didSave", true}}},
          // Parameters labelled by strings, which can be respelled.
          {"signatureHelp", {{"signatureInformation", {{"parameterInformation", {{"labelOffsetSupport", false}}}}}}},
          {"codeAction",
           {{"codeActionLiteralSupport",
             {{"codeActionKind", {{"valueSet", {"", "quickfix", "refactor", "refactor.extract", "refactor.inline",
                                                "refactor.rewrite", "source", "source.organizeImports"}}}}}}}},
          {"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}},
          {"semanticTokens",
           {{"requests", {{"full", true}}},
            {"tokenTypes", semantic_token_legend()["tokenTypes"]},
            {"tokenModifiers", semantic_token_legend()["tokenModifiers"]},
            {"formats", {"relative"}}}},
          {"inlayHint", json::object()}}}};
    // Hover and completion replies keep the form clangd gives them, so here the editor's own
    // capabilities decide, such as whether it shows Markdown.
    if (capabilities.contains("textDocument"))
        for (const char* kind : {"hover", "completion"})
            if (capabilities["textDocument"].contains(kind))
                clangd_capabilities["textDocument"][kind] = capabilities["textDocument"][kind];
    // The parent process named to clangd is this server and not the editor. The message is kept
    // because each restart sends it again.
    clangd_initialize_ = {{"processId", platform::process_id()},
                          {"rootUri", params.value("rootUri", json(nullptr))},
                          {"capabilities", clangd_capabilities}};
    if (params.contains("workspaceFolders")) clangd_initialize_["workspaceFolders"] = params["workspaceFolders"];
    if (!clangd_options.empty()) clangd_initialize_["initializationOptions"] = clangd_options;

    initialized_ = true;
    // Sent before clangd starts, so the editor does not wait for that, and a message about a
    // failed start comes after this answer. The capabilities match the two request lists and
    // workspace/symbol; change 2 means edits by range, which didChange applies one by one.
    reply(id, {{"capabilities",
                {{"positionEncoding", editor_encoding_ == position_encoding::utf8 ? "utf-8" : "utf-16"},
                 {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
                 {"hoverProvider", true},
                 {"completionProvider", {{"triggerCharacters", {".", ">", ":"}}, {"resolveProvider", false}}},
                 {"definitionProvider", true},
                 {"declarationProvider", true},
                 {"typeDefinitionProvider", true},
                 {"implementationProvider", true},
                 {"referencesProvider", true},
                 {"documentHighlightProvider", true},
                 {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
                 {"documentSymbolProvider", true},
                 {"workspaceSymbolProvider", true},
                 {"renameProvider", true},
                 {"codeActionProvider", true},
                 {"semanticTokensProvider", {{"legend", semantic_token_legend()}, {"full", true}}},
                 {"inlayHintProvider", true}}},
               {"serverInfo", {{"name", "xlatsrc-lsp"}, {"version", "1.0.0"}}}});
    start_clangd();
}

// Maps the position, puts clangd's URI in place of the editor's and passes the other parameters on
// as they are. Where no clangd, no open document or no mapped position is at hand, it answers at
// once.
void server::forward_position_request(const json& id, const std::string& method, const json& params) {
    const std::string uri = params.at("textDocument").at("uri");
    const json& position = params.at("position");
    // Keeps the position as the editor gave it, because completion needs it in the native text
    // when the reply comes.
    pending request{id, method, uri, {position.at("line"), position.at("character")}};
    // Runs before the lookups, as it may close documents in clangd and open them again; the
    // request then follows on the fresh state.
    headers_changed(std::nullopt);
    const document* doc = documents_->find(uri);
    const auto translated = doc != nullptr ? clangd_position(position, *doc) : std::nullopt;
    if (!clangd_ || !translated || !in_clangd_.contains(uri)) return answer_without_clangd(request);
    json forwarded = params;
    forwarded["position"] = *translated;
    forwarded["textDocument"]["uri"] = doc->clangd_uri;
    if (method == "textDocument/rename") {
        try {
            const std::string native = params.at("newName");
            // The pair holds the translated name and then the native one. The first goes to
            // clangd; both are kept so that the edits that come back can be written with the name
            // the user typed.
            request.renamed = {translated_new_name(native, *doc->rules), native};
            forwarded["newName"] = request.renamed.first;
        } catch (const std::invalid_argument& refused) {
            // A name that the pack refuses is answered here with the reason, and clangd is not
            // asked.
            return reply_error(id, request_failed, std::string("xlatsrc-lsp: ") + refused.what());
        }
    }
    send_request(std::move(request), method, std::move(forwarded));
}

// Gives the request an id of the server's own and records it before sending. The editor's ids
// cannot be used, as they may be strings or clash with the server's own requests. The counter goes
// on over restarts, so an id is not used twice.
void server::send_request(pending request, const std::string& method, json params) {
    const long long clangd_id = next_id_++;
    pending_.emplace(clangd_id, std::move(request));
    send_clangd({{"jsonrpc", "2.0"}, {"id", clangd_id}, {"method", method}, {"params", std::move(params)}});
}

void server::forward_document_request(const json& id, const std::string& method, const json& params) {
    const std::string uri = params.at("textDocument").at("uri");
    headers_changed(std::nullopt);
    pending request{id, method, uri, {}};
    document* doc = documents_->find(uri);
    std::string clangd_method = method;
    if (method == "textDocument/inlayHint") {
        // Empty until clangd has said that it offers hints, and also when it offers none; the
        // editor then gets an empty list and not an error.
        if (clangd_inlay_hints_.empty()) return reply(id, json::array());
        clangd_method = clangd_inlay_hints_;
    }
    // A document without a position map cannot have its results mapped back, so clangd is not
    // asked about it.
    if (!clangd_ || doc == nullptr || !doc->positions || !in_clangd_.contains(uri)) return answer_without_clangd(request);
    json forwarded = params;
    forwarded["textDocument"]["uri"] = doc->clangd_uri;
    if (params.contains("range")) {
        // Some of these requests are about a part of the document, and that range must be in the
        // translation's places too.
        const auto range = clangd_range(params["range"], *doc);
        if (!range) return answer_without_clangd(request);
        forwarded["range"] = *range;
    }
    // The editor sends back the diagnostics as it was shown them, in native words and places.
    // doc->published holds what clangd itself sent for each, and so its fixes can be found again.
    if (method == "textDocument/codeAction" && params.contains("context"))
        forwarded["context"]["diagnostics"] =
            clangd_diagnostics(params["context"].value("diagnostics", json::array()), doc->published);
    send_request(std::move(request), clangd_method, std::move(forwarded));
}

void server::forward_workspace_symbol(const json& id, const json& params) {
    pending request{id, "workspace/symbol", "", {}};
    // Unlike the other requests this one belongs to no document, so answer_without_clangd has
    // nothing to look up and the empty list is given here.
    if (!clangd_) return reply(id, json::array());
    json forwarded = params;
    // The query in the translation's words, as the first open document's pack has them.
    for (const auto& [uri, doc] : documents_->documents()) {
        // Passes over documents that have no pack; the first that has one settles the query, and
        // the loop stops there.
        if (doc.rules == nullptr) continue;
        const auto query = plain_translation(doc.rules->input_encoding(), params.value("query", ""),
                                             doc.rules->rules(), doc.rules->output_encoder(), doc.rules->classes());
        // If the query cannot be translated, it goes to clangd as the user typed it.
        if (query) forwarded["query"] = trimmed(*query);
        break;
    }
    send_request(std::move(request), "workspace/symbol", std::move(forwarded));
}

// Gives each method an answer of the kind its reply would have: completion can still offer the
// pack's words, lists are empty, and the rest are null. The editor thus gets a reply and no error
// while clangd is away.
void server::answer_without_clangd(const pending& request) {
    const document* doc = documents_->find(request.uri);
    if (request.method == "textDocument/completion" && doc != nullptr)
        return reply(request.editor_id, editor_completion(nullptr, *doc, request.at));
    if (request.method == "textDocument/codeAction" || request.method == "textDocument/inlayHint" ||
        request.method == "textDocument/documentSymbol")
        return reply(request.editor_id, json::array());
    reply(request.editor_id, nullptr);
}

json server::mapped_result(const pending& request, const json& result) {
    // Comes before the lookup below, because a workspace request has an empty URI and would be
    // answered null there.
    if (request.method == "workspace/symbol") return editor_workspace_symbols(result, *documents_);
    const document* doc = documents_->find(request.uri);
    // The document may have been closed while clangd was working, and without it there is nothing
    // to map the reply with.
    if (doc == nullptr) return nullptr;
    if (request.method == "textDocument/signatureHelp") return editor_signature_help(result, *doc);
    if (request.method == "textDocument/documentSymbol") return editor_document_symbols(result, *doc);
    if (request.method == "textDocument/semanticTokens/full") return editor_semantic_tokens(result, *doc, legend_);
    if (request.method == "textDocument/inlayHint") return editor_inlay_hints(result, *doc);
    if (request.method == "textDocument/codeAction")
        return editor_code_actions(result, *doc, *documents_, doc->published);
    if (request.method == "textDocument/rename") {
        // Null means that clangd found nothing to rename, which is not the failure below.
        if (result.is_null()) return nullptr;
        auto edit = editor_workspace_edit(result, *documents_, request.renamed);
        // Edits that were mapped only in part would rename some uses and leave others, so the
        // whole rename is refused. clangd_reply catches this and tells the editor.
        if (!edit) throw unmappable_rename();
        return *edit;
    }
    if (request.method == "textDocument/hover") return editor_hover(result, *doc);
    if (request.method == "textDocument/completion") return editor_completion(result, *doc, request.at);
    if (request.method == "textDocument/documentHighlight") return editor_highlights(result, *doc);
    // What is left are definition, declaration, typeDefinition, implementation and references,
    // whose results share one form.
    return editor_locations(result, *documents_);
}

// Sends the document's diagnostics to the editor and remembers them for code actions. With null
// parameters it reports the translation's failure, or clears the list if there is none.
void server::publish(const document& doc, const json* clangd_params) {
    std::vector<std::pair<json, json>> published;
    json params = unmirrored(editor_diagnostics(clangd_params, doc, *documents_, &published));
    // Only the mapped half is changed, the same way as the message that is sent, so that it equals
    // what the editor sends back. The other half must stay as clangd gave it.
    for (auto& [mapped, given] : published) mapped = unmirrored(std::move(mapped));
    // Replaces the earlier list even with an empty one, so that old diagnostics are not matched
    // against a newer text.
    if (document* open = documents_->find(doc.uri)) open->published = std::move(published);
    send_editor({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", std::move(params)}});
}

server::json server::unmirrored(json message) const {
    // Whatever of clangd's names a file of the mirror (a message, a path in
    // hover) names the user's file; ranges were mapped before.
    if (message.is_string()) return documents_->unmirrored(message.get<std::string>());
    // Goes down through arrays and objects to every string value; an object's keys are left alone,
    // and numbers and other values pass through.
    if (message.is_array() || message.is_object())
        for (auto& member : message) member = unmirrored(std::move(member));
    return message;
}

// clangd's side.

void server::start_clangd() {
    try {
        // If this throws, clangd_ stays empty, and the tests of it elsewhere lead to the answers
        // that need no clangd.
        clangd_ = std::make_unique<clangd_process>(options_.clangd, documents_->mirror().database_dir());
    } catch (const std::runtime_error& failure) {
        show_message(1, std::string("xlatsrc-lsp: ") + failure.what() +
                            "; only the translation's own errors are shown (--clangd PATH names it)");
        return;
    }
    const long long id = next_id_++;
    // A null editor id marks a request of the server's own: clangd_stopped sends no error for it,
    // and clangd_reply keeps its result.
    pending_.emplace(id, pending{nullptr, "initialize", "", {}});
    send_clangd({{"jsonrpc", "2.0"}, {"id", id}, {"method", "initialize"}, {"params", clangd_initialize_}});
    // Sent without waiting for the reply to initialize; clangd reads its input in order, so the
    // messages still take effect one after the other.
    send_clangd({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    // Matters on a restart, when the new process knows none of the open documents; at the first
    // start there are none yet.
    for (const auto& [uri, doc] : documents_->documents()) open_in_clangd(*documents_->find(uri));
}

// Clears all state tied to the old process before a new one is started: the process, the set of
// documents it had open and the waiting requests. start_clangd relies on this, as it opens every
// document again and adds its own entry to pending_.
void server::clangd_stopped() {
    const int status = clangd_->finish(1000);
    // Copied for the message below, since the process object is gone after the reset.
    const std::string command = clangd_->command();
    clangd_.reset();
    in_clangd_.clear();
    // Taken out as a whole; the clear after it is needed because a moved-from map may hold
    // anything.
    const auto waiting = std::move(pending_);
    pending_.clear();
    // Each waiting request of the editor gets an error, as no reply can come for it any more. They
    // are not sent again to the new process.
    for (const auto& [clangd_id, request] : waiting)
        if (!request.editor_id.is_null()) reply_error(request.editor_id, request_failed, "clangd stopped");
    // A clangd that ends while the server itself is ending is no fault and is not started again.
    if (exit_ || shut_down_) return;
    const auto now = std::chrono::steady_clock::now();
    // Only restarts of the last minute count, so a clangd that stops now and then over a long
    // session is still brought back.
    std::erase_if(restarts_, [&](auto at) { return now - at > std::chrono::minutes(1); });
    const std::string why = command + " stopped (exit status " + std::to_string(status) + ")";
    // With five restarts in the last minute, the sixth stop is the last: the message says 6 times,
    // and clangd_ stays empty from then on.
    if (restarts_.size() >= restarts_a_minute) {
        show_message(1, "xlatsrc-lsp: " + why + ", " + std::to_string(restarts_.size() + 1) +
                            " times in a minute; it is not started again");
        return;
    }
    restarts_.push_back(now);
    show_message(2, "xlatsrc-lsp: " + why + "; started again, with the open documents");
    start_clangd();
}

void server::send_clangd(const json& message) {
    // A clangd that reads no more has stopped: its output's end restarts it.
    if (clangd_) clangd_->send(dumped(message));
}

void server::send_changed_commands() {
    // The mirror's compile_commands.json has them too; clangd reads that file
    // again only a while after it changes.
    json changes = documents_->mirror().take_changed_commands();
    // Nothing is sent when no command has changed, so callers can call this before every open and
    // change.
    if (changes.empty()) return;
    send_clangd({{"jsonrpc", "2.0"},
                 {"method", "workspace/didChangeConfiguration"},
                 {"params", {{"settings", {{"compilationDatabaseChanges", std::move(changes)}}}}}});
}

void server::headers_changed(const std::optional<std::string>& uri) {
    // The documents are opened anew only when refresh_headers reports a change, as each of them
    // costs clangd a new parse.
    if (documents_->refresh_headers(uri)) rebuild_in_clangd(uri);
}

// With one document open there is no other that could include the header, so nothing needs
// rebuilding.
void server::header_edited(const document& doc) {
    // Translating it wrote its buffer's translation to the mirror, which the others read.
    if (is_header_name(doc.uri) && documents_->documents().size() > 1) rebuild_in_clangd(doc.uri);
}

// Closes each document in clangd and opens it again, all but the one named by except. With no name
// given none is left out, since an empty optional equals no URI.
void server::rebuild_in_clangd(const std::optional<std::string>& except) {
    // clangd reads a header of a document that it has open again only when it opens it again.
    for (auto& [uri, doc] : documents_->documents()) {
        if (uri == except || !in_clangd_.contains(uri)) continue;
        send_clangd({{"jsonrpc", "2.0"},
                     {"method", "textDocument/didClose"},
                     {"params", {{"textDocument", {{"uri", doc.clangd_uri}}}}}});
        // Without this, open_in_clangd would take the document for open and send a change to a
        // text that clangd has just closed.
        in_clangd_.erase(uri);
        open_in_clangd(*documents_->find(uri));
    }
}

// Callers need not know what clangd has open: this and change_in_clangd hand over to each other by
// in_clangd_. That cannot go round in circles, because each hands over only in the case that the
// other handles itself.
void server::open_in_clangd(document& doc) {
    if (!clangd_ || !doc.translation) return;
    if (in_clangd_.contains(doc.uri)) return change_in_clangd(doc);
    // Goes ahead of the text, so that clangd has the new commands when it first parses the
    // document.
    send_changed_commands();
    in_clangd_[doc.uri] = true;
    send_clangd({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params",
                  {{"textDocument",
                    {{"uri", doc.clangd_uri},
                     {"languageId", doc.language_id},
                     {"version", doc.version},
                     {"text", doc.translation->output}}}}}});
}

// Sends the whole translation, not the editor's edits, as one native edit may change the
// translation in other places and sizes. Without a translation clangd keeps the last text it was
// given.
void server::change_in_clangd(document& doc) {
    if (!clangd_ || !doc.translation) return;
    if (!in_clangd_.contains(doc.uri)) return open_in_clangd(doc);
    send_changed_commands();
    send_clangd({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didChange"},
                 {"params",
                  {{"textDocument", {{"uri", doc.clangd_uri}, {"version", doc.version}}},
                   {"contentChanges", {{{"text", doc.translation->output}}}}}}});
}

void server::from_clangd(const std::string& body) {
    const json message = json::parse(body, nullptr, false);
    // Also covers text that does not parse, since a discarded value is no object.
    if (!message.is_object()) return log("a message from clangd that is no JSON object dropped");
    try {
        if (message.contains("method")) {
            // A request of clangd's (registering capabilities, progress) needs no editor.
            if (message.contains("id")) {
                // Answered with null at once, so that clangd does not wait for a reply that the
                // editor will not give.
                send_clangd({{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", nullptr}});
                return;
            }
            const std::string method = message["method"];
            if (method == "textDocument/publishDiagnostics") {
                const json& params = message.at("params");
                const document* doc = documents_->from_clangd(params.at("uri").get<std::string>());
                // from_clangd may also find a header that is not open, while diagnostics are
                // published only for documents the editor has open.
                if (doc != nullptr) doc = documents_->find(doc->uri);  // of open documents only
                // Diagnostics of an older text would land at wrong places.
                if (doc == nullptr || doc->failure || params.value("version", doc->version) != doc->version) return;
                publish(*doc, &params);
            } else if (method == "window/showMessage" || method == "window/logMessage") {
                // Passed on with the mirror's paths changed to the user's; clangd's other
                // notifications are dropped.
                send_editor(unmirrored(message));
            }
            return;
        }
        clangd_reply(message);
    } catch (const std::exception& failure) {
        log(std::string("a message from clangd dropped: ") + failure.what());
    }
}

void server::clangd_reply(const json& message) {
    if (!message.contains("id") || !message["id"].is_number_integer()) return;
    const auto found = pending_.find(message["id"].get<long long>());
    // Replies to requests no longer waiting, or not recorded at all, end here.
    if (found == pending_.end()) return;
    // Taken out before the reply is mapped, so the entry is gone even if the mapping throws.
    const pending request = std::move(found->second);
    pending_.erase(found);
    if (request.method == "initialize") {
        const json result = message.value("result", json::object());
        const json capabilities = result.value("capabilities", json::object());
        // The protocol's own field goes before clangd's older offsetEncoding, and if neither is
        // given the protocol's default applies. Anything but UTF-8 draws a warning, because the
        // position map counts the translation in bytes.
        const std::string encoding = capabilities.value("positionEncoding", result.value("offsetEncoding", "utf-16"));
        if (encoding != "utf-8")
            show_message(2, "xlatsrc-lsp: clangd counts positions in " + encoding +
                                ", not UTF-8: places after non-ASCII text may be off");
        // Token types arrive as numbers that index clangd's legend, so a translation of that
        // legend is kept for the token replies to come.
        if (capabilities.contains("semanticTokensProvider"))
            legend_ = translate_legend(capabilities["semanticTokensProvider"].value("legend", json::object()));
        // clangd-14 has inlay hints as an extension of its own.
        clangd_inlay_hints_ = capabilities.contains("inlayHintProvider")        ? "textDocument/inlayHint"
                              : capabilities.contains("clangdInlayHintsProvider") ? "clangd/inlayHints"
                                                                                  : "";
        return;
    }
    if (message.contains("error")) {
        // An error goes to the editor under its own id, with the mirror's paths in its text
        // changed to the user's files.
        json error = message["error"];
        return send_editor(unmirrored({{"jsonrpc", "2.0"}, {"id", request.editor_id}, {"error", error}}));
    }
    try {
        reply(request.editor_id, unmirrored(mapped_result(request, message.value("result", json(nullptr)))));
    } catch (const unmappable_rename&) {
        reply_error(request.editor_id, request_failed,
                    "xlatsrc-lsp: the rename would change text that has no place in the native files; "
                    "nothing is renamed");
    }
}

// Messages to the editor.

void server::send_editor(const json& message) {
    // A failed write is taken as the editor being gone, and the loop in run ends at its next test;
    // later sends before that do no harm beyond failing too.
    if (!platform::write_all(platform::standard_output(), framed(dumped(message)))) editor_gone_ = true;
}

void server::reply(const json& id, json result) {
    send_editor({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void server::reply_error(const json& id, int code, const std::string& message) {
    send_editor({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void server::show_message(int type, const std::string& message) {
    send_editor({{"jsonrpc", "2.0"}, {"method", "window/showMessage"}, {"params", {{"type", type}, {"message", message}}}});
}

// Goes to standard error, since standard output carries the protocol and a stray line there would
// break its framing.
void server::log(const std::string& message) { std::cerr << "xlatsrc-lsp: " << message << '\n'; }

}  // namespace xlatsrc
