// The editor's open documents: their native text, the definition file each
// is translated with, and the translation with its word trace, or why
// there is none.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/definition.hpp"
#include "launcher/mirror_tree.hpp"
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
    std::string language_id;
    long long version = 0;
    std::string text;  // native, UTF-8
    const definition* rules = nullptr;
    std::unique_ptr<translated_file> translation;  // null where `failure` says why
    std::optional<translation_failure> failure;
    std::unique_ptr<position_map> positions;       // of `translation`
};

// The file name at the end of `uri`, percent escapes decoded; the path of a
// file: URI.
std::string path_of_uri(std::string_view uri);

class document_store {
public:
    // Packs are found as xlatsrc-cc finds them from `program` (argv[0]);
    // `named`, when given, is the definition file of every document.
    document_store(std::string program, std::optional<std::string> named, position_encoding editor);

    // Opens (or reopens) a document and translates it.
    document& open(const std::string& uri, std::string language_id, long long version, std::string text);
    // The open document of `uri`, or null.
    document* find(std::string_view uri);
    void close(std::string_view uri);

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
};

}  // namespace xlatsrc
