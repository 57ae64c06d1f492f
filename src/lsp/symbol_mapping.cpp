/*
 * Rewrites clangd's answers about symbols for the editor: text goes through a document's
 * native_words, places through its range mapping. Document symbols pass through the recursive
 * editor_symbol, which drops what cannot be placed. Workspace symbols look up a document for each
 * entry, since one answer can span several files. Signature help changes text and moves no
 * positions. An answer of the wrong JSON shape gives null.
 */
#include "lsp/symbol_mapping.hpp"

#include <optional>

#include "lsp/native_words.hpp"
#include "lsp/reply_mapping.hpp"

namespace xlatsrc {

namespace {

void respell_field(json& object, const char* field, const native_words& words) {
    if (object.contains(field) && object[field].is_string())
        object[field] = words.respell(object[field].get<std::string>(), false);
}

void respell_documentation(json& object, const native_words& words) {
    if (!object.contains("documentation")) return;
    // The protocol allows a plain string or an object whose text is in "value"; the reference lets
    // both be changed in place.
    json& documentation = object["documentation"];
    if (documentation.is_string())
        documentation = words.respell(documentation.get<std::string>(), false);
    else if (documentation.is_object())
        respell_field(documentation, "value", words);
}

std::optional<json> editor_symbol(json symbol, const document& doc, const native_words& words) {
    if (!symbol.is_object()) return std::nullopt;
    respell_field(symbol, "name", words);
    respell_field(symbol, "detail", words);
    respell_field(symbol, "containerName", words);
    if (symbol.contains("location")) {
        json& location = symbol["location"];
        if (!map_range_field(location, "range", doc)) return std::nullopt;
        location["uri"] = doc.uri;
    }
    if (!map_range_field(symbol, "range", doc) || !map_range_field(symbol, "selectionRange", doc)) return std::nullopt;
    if (symbol.contains("children")) {
        // The children are rebuilt into a new array, so one that cannot be placed takes its own
        // subtree with it while its siblings stay. A parent that fails above returns before its
        // children are looked at.
        json children = json::array();
        for (const json& child : symbol["children"])
            if (auto mapped = editor_symbol(child, doc, words)) children.push_back(std::move(*mapped));
        symbol["children"] = std::move(children);
    }
    return symbol;
}

}  // namespace

json editor_document_symbols(const json& result, const document& doc) {
    if (!result.is_array() || !doc.translation) return nullptr;
    const native_words& words = doc.words(true);
    json out = json::array();
    for (const json& symbol : result)
        if (auto mapped = editor_symbol(symbol, doc, words)) out.push_back(std::move(*mapped));
    return out;
}

json editor_workspace_symbols(const json& result, document_store& documents) {
    if (!result.is_array()) return nullptr;
    json out = json::array();
    for (json symbol : result) {
        if (!symbol.is_object() || !symbol.contains("location")) continue;
        // Looked up before the location is replaced below, because from_clangd needs the uri as
        // clangd wrote it.
        const document* doc = documents.from_clangd(symbol["location"].value("uri", ""));
        auto location = editor_location(symbol["location"], "uri", {"range"}, documents);
        if (!location) continue;
        symbol["location"] = std::move(*location);
        // With no translated document behind it, the symbol is still sent, its names as clangd
        // spelled them.
        if (doc != nullptr && doc->translation) {
            const native_words& words = doc->words(false);
            respell_field(symbol, "name", words);
            respell_field(symbol, "containerName", words);
        }
        symbol.erase("data");
        out.push_back(std::move(symbol));
    }
    return out;
}

json editor_signature_help(const json& result, const document& doc) {
    if (!result.is_object() || !doc.translation) return nullptr;
    const native_words& words = doc.words(true);
    json out = result;
    if (!out.contains("signatures") || !out["signatures"].is_array()) return out;
    for (json& signature : out["signatures"]) {
        respell_field(signature, "label", words);
        respell_documentation(signature, words);
        if (!signature.contains("parameters")) continue;
        for (json& parameter : signature["parameters"]) {
            // Offsets into the label would count the translation's words.
            if (!parameter.contains("label") || !parameter["label"].is_string()) {
                // This destroys the array being looped over, so the break must follow at once.
                // Parameters already respelled go too; the signature keeps its label, and other
                // signatures keep their parameters.
                signature.erase("parameters");
                break;
            }
            respell_field(parameter, "label", words);
            respell_documentation(parameter, words);
        }
    }
    return out;
}

}  // namespace xlatsrc
