// The editor's open documents: their native text, the definition file each
// is translated with, and the translation with its word trace, or why
// there is none.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher/definition.hpp"
#include "launcher/mirror_tree.hpp"
#include "lsp/header_mirror.hpp"
#include "lsp/native_words.hpp"
#include "lsp/position_map.hpp"

namespace xlatsrc {

// Why a document has no translation: xlatsrc's message, and the place in
// the document it concerns (its start where the fault is not in it).
struct translation_failure {
    text_position place;
    std::string message;
};

struct document {
    std::string uri;
    std::string clangd_uri;  // of the translation in the mirror, where it has one
    std::string language_id;
    long long version = 0;
    std::string text;  // native, UTF-8
    const definition* rules = nullptr;
    std::unique_ptr<translated_file> translation;  // null where `failure` says why
    std::optional<translation_failure> failure;
    std::unique_ptr<position_map> positions;       // of `translation`
    // The translation's words in native spelling (and those of the headers
    // in `headers`), with the pack's or without; made when first asked for
    // (a completion a keystroke is asked often).
    const native_words& words(bool with_pack) const;
    const mirror_tree* headers = nullptr;
    mutable std::unique_ptr<const native_words> words_cache[2];
    // The diagnostics last published, as the editor got them and as clangd gave them.
    std::vector<std::pair<nlohmann::json, nlohmann::json>> published;
};

// The file name at the end of `uri`, percent escapes decoded; the path of a
// file: URI.
std::string path_of_uri(std::string_view uri);
// The file: URI of the absolute `path`, what is not plain ASCII escaped.
std::string uri_of_path(std::string_view path);

// Where the documents' headers and builds are.
struct workspace {
    std::vector<std::string> folders;              // the user's directories
    std::optional<std::string> database_dir;       // of compile_commands.json, where named
};

class document_store {
public:
    // Packs are found as xlatsrc-cc finds them from `program` (argv[0]);
    // `named`, when given, is the definition file of every document.
    document_store(std::string program, std::optional<std::string> named, position_encoding editor,
                   const workspace& where = {});

    // Opens (or reopens) a document and translates it.
    document& open(const std::string& uri, std::string language_id, long long version, std::string text);
    // The open document of `uri`, or null.
    document* find(std::string_view uri);
    // The open document that clangd knows as `uri`, or a header of theirs
    // in the mirror (in the user's path), or null.
    const document* from_clangd(std::string_view uri);
    void close(std::string_view uri);

    // Translates again the headers that changed on disk, and `uri`'s, where
    // it is a header of others; whether any was, for the documents to be
    // built again.
    bool refresh_headers(const std::optional<std::string>& uri = std::nullopt);
    // `text` with the paths of the mirror made the user's.
    std::string unmirrored(std::string_view text) const { return mirror_.unmirrored(text); }
    header_mirror& mirror() { return mirror_; }

    // Replaces the text between `from` and `to` (the editor's positions)
    // with `text`; the whole text without a range. Translate afterwards.
    void change(document& doc, const std::optional<std::pair<text_position, text_position>>& range,
                std::string_view text) const;
    // Translates the document's text again.
    void translate(document& doc);

    const std::map<std::string, document, std::less<>>& documents() const { return documents_; }
    position_encoding editor_encoding() const { return editor_; }

private:
    const definition& definition_for(const std::string& uri);

    std::string program_;
    std::optional<std::string> named_;
    position_encoding editor_;
    std::map<std::string, document, std::less<>> documents_;
    std::map<std::string, std::unique_ptr<definition>> definitions_;  // by absolute path
    std::map<std::string, std::string, std::less<>> by_clangd_uri_;  // of the open documents
    std::map<std::string, document, std::less<>> headers_;  // viewed in replies, by mirror path
    header_mirror mirror_;
};

}  // namespace xlatsrc
