/*
 * Carries edits and diagnostics between clangd, which works on the translated text, and the
 * editor, which shows the native one. Workspace edits and code actions both go through
 * mapped_edit, which finds the document behind each URI and leaves its text edits to editor_edits;
 * an empty optional from either one gives up the whole change. Diagnostics are swapped by means of
 * the published pairs, to clangd's form for a request and back to the editor's for the reply.
 * translated_new_name runs against the direction of the edits: a native word goes in and a
 * translated one comes out.
 */
#include "lsp/edit_mapping.hpp"

#include <map>
#include <memory>
#include <stdexcept>

#include "launcher/keywords.hpp"
#include "lsp/native_words.hpp"
#include "lsp/reply_mapping.hpp"
#include "text/encoding.hpp"

namespace xlatsrc {

namespace {

// The open document or mirrored header of each file that edits go to, and
// its native words (the pack's too: a fix inserts keywords).
class edit_targets {
public:
    explicit edit_targets(document_store& documents, std::pair<std::string, std::string> renamed = {})
        : documents_(documents), renamed_(std::move(renamed)) {}

    const document* find(const std::string& uri) { return documents_.from_clangd(uri); }
    const native_words& words_of(const document& doc) { return doc.words(true); }
    std::string new_text(const document& doc, const std::string& text) {
        // A rename's text skips the word table and becomes exactly what the user typed. An empty
        // first means that no rename is under way, so the empty text of a deletion is not taken
        // for one.
        if (!renamed_.first.empty() && text == renamed_.first) return renamed_.second;
        return words_of(doc).respell(text, false);
    }

private:
    document_store& documents_;
    std::pair<std::string, std::string> renamed_;
};

// The TextEdits of `edits` in `doc`, or nothing where one cannot be mapped.
std::optional<json> editor_edits(const json& edits, const document& doc, edit_targets& targets) {
    if (!edits.is_array() || !doc.translation) return std::nullopt;
    json out = json::array();
    // Each edit is copied, since its range and new text are overwritten; other fields it carries
    // pass through unchanged.
    for (json edit : edits) {
        if (!edit.contains("range") || !map_range_field(edit, "range", doc)) return std::nullopt;
        edit["newText"] = targets.new_text(doc, edit.value("newText", ""));
        out.push_back(std::move(edit));
    }
    return out;
}

// Handles both forms of a WorkspaceEdit, and both at once where both are present. An object with
// neither gives an empty object, not nothing, so callers take it as mapped.
std::optional<json> mapped_edit(const json& edit, edit_targets& targets, document_store& documents) {
    if (!edit.is_object()) return std::nullopt;
    json out = json::object();
    if (edit.contains("changes")) {
        out["changes"] = json::object();
        for (const auto& [uri, edits] : edit["changes"].items()) {
            const document* doc = targets.find(uri);
            // Edits to a file that was not translated would be in the translation's words.
            if (doc == nullptr) return std::nullopt;
            auto mapped = editor_edits(edits, *doc, targets);
            if (!mapped) return std::nullopt;
            out["changes"][doc->uri] = std::move(*mapped);
        }
    }
    if (edit.contains("documentChanges")) {
        out["documentChanges"] = json::array();
        for (const json& change : edit["documentChanges"]) {
            // Files made, renamed or deleted: no edit of a text.
            if (!change.contains("textDocument")) return std::nullopt;
            const document* doc = targets.find(change["textDocument"].value("uri", ""));
            if (doc == nullptr) return std::nullopt;
            auto mapped = editor_edits(change.value("edits", json::array()), *doc, targets);
            if (!mapped) return std::nullopt;
            // The version is the one the editor last sent, not the one clangd names. A mirrored
            // header that is not open in the editor has none, and gets null.
            const document* open = documents.find(doc->uri);
            out["documentChanges"].push_back(
                {{"textDocument", {{"uri", doc->uri}, {"version", open != nullptr ? json(open->version) : json(nullptr)}}},
                 {"edits", std::move(*mapped)}});
        }
    }
    return out;
}

// Range and message alone decide; a difference in another field, such as severity, does not part
// two diagnostics. Two objects that both lack a range count as equal there.
bool same_diagnostic(const json& a, const json& b) {
    return a.is_object() && b.is_object() && a.value("range", json()) == b.value("range", json()) &&
           a.value("message", "") == b.value("message", "");
}

}  // namespace

std::optional<json> editor_workspace_edit(const json& edit, document_store& documents,
                                          const std::pair<std::string, std::string>& renamed) {
    edit_targets targets(documents, renamed);
    return mapped_edit(edit, targets, documents);
}

json clangd_diagnostics(const json& diagnostics, const std::vector<published_diagnostic>& published) {
    json out = json::array();
    if (!diagnostics.is_array()) return out;
    // Matches the editor's form and returns clangd's. The break keeps one result for each given
    // diagnostic, even where two published pairs look alike.
    for (const json& given : diagnostics)
        for (const auto& [mapped, original] : published)
            if (same_diagnostic(given, mapped)) {
                out.push_back(original);
                break;
            }
    return out;
}

json editor_code_actions(const json& result, const document& asked, document_store& documents,
                         const std::vector<published_diagnostic>& published) {
    json out = json::array();
    if (!result.is_array()) return out;
    edit_targets targets(documents);
    for (json action : result) {
        // A bare Command, or an action whose edit clangd makes when it runs: no edit to map.
        if (!action.is_object() || !action.contains("edit")) continue;
        auto edit = mapped_edit(action["edit"], targets, documents);
        // Only this action is dropped; the others are still offered.
        if (!edit) continue;
        action["edit"] = std::move(*edit);
        // By the protocol an editor runs an action's command after its edit, and sends data back
        // when it resolves the action. With both gone, the mapped edit is all that the action
        // does.
        action.erase("command");
        action.erase("data");
        if (action.contains("diagnostics")) {
            json given = json::array();
            // The reverse of clangd_diagnostics: here clangd's form is matched and the editor's is
            // returned. One without a published pair is left out.
            for (const json& diagnostic : action["diagnostics"])
                for (const auto& [mapped, original] : published)
                    if (same_diagnostic(diagnostic, original)) {
                        given.push_back(mapped);
                        break;
                    }
            action["diagnostics"] = std::move(given);
        }
        // "change 'prinft' to 'printf'": the words in quotes as the user spells them.
        if (action.contains("title") && action["title"].is_string() && asked.translation)
            action["title"] = targets.words_of(asked).respell(action["title"].get<std::string>(), true);
        out.push_back(std::move(action));
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) return {};
    // Since a first non-blank was found, a last one exists too. For "  ab " they are at 2 and 3,
    // and the length is 3 - 2 + 1 = 2.
    return std::string(text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1));
}

std::string translated_new_name(std::string_view name, const definition& rules) {
    const std::string shown(name);
    if (name.empty()) throw std::invalid_argument("the new name is empty");
    const auto translated = plain_translation(rules.input_encoding(), name, rules.rules(), rules.output_encoder(),
                                              rules.classes(), nullptr);
    if (!translated) throw std::invalid_argument("the new name " + shown + " is no UTF-8 text");
    // A pack may end a translated word with a blank to part it from the next.
    const std::string english = trimmed(*translated);
    const auto word_byte = [](unsigned char b) {
        // Bytes from 0x80 up are parts of UTF-8 characters outside ASCII; they pass without a
        // check of which character they form.
        return b >= 0x80 || b == '_' || (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
    };
    // The test for empty comes first, so that english[0] exists. A result like "2x" fails here,
    // one like "a-b" or "a b" in the loop below.
    bool is_name = !english.empty() && !(english[0] >= '0' && english[0] <= '9');
    for (const char c : english) is_name = is_name && word_byte(static_cast<unsigned char>(c));
    if (!is_name) throw std::invalid_argument("the new name " + shown + " is no name of C or C++");
    // The translation is tested, not the native word, because the compiler sees only the
    // translation.
    if (is_language_keyword(english))
        throw std::invalid_argument("the new name " + shown + " is the keyword " + english +
                                    " once translated; a variable or function cannot be named so");
    return english;
}

}  // namespace xlatsrc
