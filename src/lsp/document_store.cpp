/*
 * Keeps the editor's open documents with their translations and maps the URIs clangd uses back to
 * them. translate picks the definition for a document, then translates it in the mirror, or in
 * memory where the mirror has no place for it. Headers that clangd names but the editor has not
 * opened get views, made on demand in from_clangd and dropped by refresh_headers. change edits the
 * text alone, so translate has to run before the translation and positions match it again.
 */
#include "lsp/document_store.hpp"

#include <stdexcept>

#include "text/located_error.hpp"
#include "text/encoding.hpp"
#include "text/locale.hpp"
#include "translate/plain_translation.hpp"

namespace xlatsrc {

std::string path_of_uri(std::string_view uri) {
    std::string_view path = uri;
    if (path.starts_with("file://")) {
        path.remove_prefix(7);
    } else if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // A '%' without two hex digits after it is kept as it stands.
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9", and path_of_uri gives the same path back.
// The unsigned byte matters: a negative char shifted right would index before the table.
std::string uri_of_path(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::string_view("/-._~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// The function handed to the mirror holds `this` and looks through documents_ when it is called,
// so it gives the current text of a buffer, and the store must not move once built. Paths are
// compared decoded, since two URIs may escape the same path differently.
document_store::document_store(std::string program, std::optional<std::string> named, position_encoding editor,
                               const workspace& where)
    : program_(std::move(program)), named_(std::move(named)), editor_(editor),
      mirror_(where.folders, where.database_dir, [this](const std::string& path) -> std::optional<std::string> {
          // The editor's buffer of a file is its text.
          for (const auto& [uri, doc] : documents_)
              if (uri.starts_with("file://") && path_of_uri(uri) == path) return doc.text;
          return std::nullopt;
      }) {}

document& document_store::open(const std::string& uri, std::string language_id, long long version,
                               std::string text) {
    // A URI that is already open reuses its entry, with its text replaced and translated anew.
    document& doc = documents_[uri];
    doc.uri = uri;
    doc.language_id = std::move(language_id);
    doc.version = version;
    doc.text = std::move(text);
    translate(doc);
    return doc;
}

document* document_store::find(std::string_view uri) {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second;
}

// Looks from the cheapest source to the dearest: open documents, header views made earlier, then
// the mirror's files. Null means that clangd's URI belongs to no file known here.
const document* document_store::from_clangd(std::string_view uri) {
    if (const auto open = by_clangd_uri_.find(uri); open != by_clangd_uri_.end()) return find(open->second);
    if (!uri.starts_with("file://")) return nullptr;
    const std::string mirror_path = path_of_uri(uri);
    if (auto viewed = headers_.find(mirror_path); viewed != headers_.end()) return &viewed->second;
    const auto [file, rules] = mirror_.find(mirror_path);
    const auto user = mirror_.user_path(mirror_path);
    if (file == nullptr || !user) return nullptr;
    // A header open in the editor, whose URI may spell its path otherwise.
    for (auto& [open_uri, doc] : documents_)
        if (open_uri.starts_with("file://") && path_of_uri(open_uri) == *user) return &doc;
    // The view owns a copy of the mirror's translation, and its position map is built on that
    // copy. Its text, version and language_id are not set here, so it serves for positions and
    // words, not for edits.
    document& view = headers_[mirror_path];
    view.uri = uri_of_path(*user);
    view.clangd_uri = std::string(uri);
    view.rules = rules;
    view.translation = std::make_unique<translated_file>(*file);
    view.positions = std::make_unique<position_map>(*view.translation, *rules, editor_);
    view.headers = &mirror_.translations(*rules);
    return &view;
}

void document_store::close(std::string_view uri) {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) return;
    // Has to come before the document is erased, since the key is read from it. Pointers to the
    // document that find or open gave end with the next line.
    by_clangd_uri_.erase(found->second.clangd_uri);
    documents_.erase(found);
}

bool document_store::refresh_headers(const std::optional<std::string>& uri) {
    std::optional<std::string> path;
    if (uri && uri->starts_with("file://")) path = path_of_uri(*uri);
    if (!mirror_.refresh(path)) return false;
    // Ends the pointers to header views that from_clangd returned. The word caches go as well,
    // because they hold words of the headers; the documents' own translations stay.
    headers_.clear();
    for (auto& [uri, doc] : documents_)
        for (auto& cached : doc.words_cache) cached.reset();
    return true;
}

void document_store::change(document& doc, const std::optional<std::pair<text_position, text_position>>& range,
                            std::string_view text) const {
    if (!range) {
        doc.text = text;
        return;
    }
    const std::size_t from = offset_in_text(doc.text, range->first, editor_);
    // Both offsets are taken in the text before the edit. A range whose end lies before its start
    // becomes an insertion at the start. Replacing 1 to 2 of "abc" by "X" gives "aXc".
    const std::size_t to = std::max(from, offset_in_text(doc.text, range->second, editor_));
    doc.text.replace(from, to - from, text);
}

// The definition named at initialization wins over the build's --def; with neither,
// choose_definition gets no name and decides. A definition is loaded once per path and shared by
// the documents that use it, which keep plain pointers to it in `rules`.
const definition& document_store::definition_for(const std::string& uri) {
    std::optional<std::string> named = named_;
    std::string named_by = "the initialization option definition";
    if (!named && uri.starts_with("file://")) {
        named = mirror_.build_definition(path_of_uri(uri));
        named_by = "xlatsrc-cc's --def in the build's compile_commands.json";
    }
    const chosen_definition chosen = choose_definition(named, named_by, {path_of_uri(uri)}, program_);
    // This makes the slot before anything is loaded, so the failures below take it out again and
    // the next call tries afresh, perhaps on a corrected file.
    auto& loaded = definitions_[chosen.path];
    if (!loaded) {
        // The editor's text is UTF-8; so is what clangd is given.
        const locale_environment environment{"C.UTF-8"};
        try {
            loaded = std::make_unique<definition>(chosen.path, select_locale("C.UTF-8", environment), environment,
                                                  " (the editor's text)");
        } catch (const located_error& failure) {
            definitions_.erase(chosen.path);
            std::string place = chosen.path;
            if (failure.line() != 0) place += ":" + std::to_string(failure.line());
            if (failure.column() != 0) place += ":" + std::to_string(failure.column());
            throw std::runtime_error(place + ": " + failure.what() +
                                     (failure.detail().empty() ? "" : ": " + failure.detail()));
        } catch (...) {
            definitions_.erase(chosen.path);
            throw;
        }
    }
    if (loaded->output_encoding().kind != encoding_kind::utf8) {
        // Copied first, since the erase below destroys the definition that the name is read from.
        const std::string name(loaded->output_encoding().name);
        definitions_.erase(chosen.path);
        throw std::runtime_error(chosen.path + ": the definition file translates to " + name +
                                 ", and clangd reads UTF-8 only");
    }
    return *loaded;
}

namespace {

// The failure's place in the document: where it is in it, else its start.
translation_failure failure_of(const translation_error& error, const std::string& path, position_encoding editor) {
    std::string message = error.what();
    if (!error.detail.empty()) message += ": " + error.detail;
    // A place in another file cannot be marked in this document, so the message carries it and the
    // mark goes to the document's start.
    if (error.file != path) {
        // In a header that it includes.
        std::string place = error.file;
        if (error.line != 0) place += ":" + std::to_string(error.line);
        return {{0, 0}, place + ": " + message};
    }
    if (error.line == 0) return {{0, 0}, message};
    return {{error.line - 1, character_of_unit(error.line_units, error.line_units.size(), editor)}, message};
}

}  // namespace

// Built on first use and kept apart for each value of `with_pack`. Needs a document whose
// translation succeeded, since translation and rules are dereferenced unchecked. The reference
// lasts until translate or refresh_headers empties the cache.
const native_words& document::words(bool with_pack) const {
    auto& cached = words_cache[with_pack ? 1 : 0];
    if (!cached) {
        auto made = std::make_unique<native_words>(*translation, *rules, with_pack);
        if (headers != nullptr)
            for (const auto& [key, file] : headers->files()) made->add(*file);
        // Stored when complete, so an exception while adding the headers leaves no half-filled
        // cache.
        cached = std::move(made);
    }
    return *cached;
}

// Drops the earlier results first, so that a failure leaves no outdated translation behind:
// afterwards the document has either a failure, or a translation with positions. Errors from the
// definition and the translation are recorded in the document for the editor, not thrown.
void document_store::translate(document& doc) {
    for (auto& cached : doc.words_cache) cached.reset();
    doc.headers = nullptr;
    doc.positions.reset();
    doc.translation.reset();
    doc.failure.reset();
    try {
        doc.rules = &definition_for(doc.uri);
    } catch (const std::exception& failure) {
        doc.rules = nullptr;
        doc.failure = translation_failure{{0, 0}, failure.what()};
        return;
    }
    // Holds for a document translated in memory; a mirrored one gets its mirror path's URI below.
    doc.clangd_uri = doc.uri;
    if (doc.uri.starts_with("file://")) {
        // Translated in the mirror, with the headers it includes, for clangd to read there.
        const std::string path = path_of_uri(doc.uri);
        const std::string mirror_path = mirror_.mirror_of(path, *doc.rules);
        // An empty path means that the mirror does not take this file, which is then translated in
        // memory like an unsaved buffer.
        if (!mirror_path.empty()) {
            try {
                doc.translation = std::make_unique<translated_file>(mirror_.translate(path, *doc.rules));
            } catch (const translation_error& failure) {
                doc.failure = failure_of(failure, path, editor_);
                return;
            } catch (const std::runtime_error& failure) {
                doc.failure = translation_failure{{0, 0}, failure.what()};
                return;
            }
            doc.clangd_uri = uri_of_path(mirror_path);
            doc.headers = &mirror_.translations(*doc.rules);
            // Lets from_clangd find this document by the URI that clangd reports; close removes
            // the entry.
            by_clangd_uri_[doc.clangd_uri] = doc.uri;
            doc.positions = std::make_unique<position_map>(*doc.translation, *doc.rules, editor_);
            return;
        }
    }
    // Without the mirror there are no translated headers: `headers` stays null, and words() covers
    // the document alone.
    auto file = std::make_unique<translated_file>();
    file->spelling = path_of_uri(doc.uri);
    file->enc = &doc.rules->input_encoding();
    auto output = plain_translation(*file->enc, doc.text, doc.rules->rules(), doc.rules->output_encoder(),
                                    doc.rules->classes(), &file->trace);
    if (!output) {
        // nlohmann's reader lets no text through that is not UTF-8.
        doc.failure = translation_failure{{0, 0}, "Cannot read from input file: the text is no UTF-8"};
        return;
    }
    file->output = std::move(*output);
    file->input_lines = line_starts(file->trace.input);
    file->output_lines = line_starts(file->output);
    // The document takes the translation before the position map is made, because the map is built
    // from doc.translation.
    doc.translation = std::move(file);
    doc.positions = std::make_unique<position_map>(*doc.translation, *doc.rules, editor_);
}

}  // namespace xlatsrc
