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
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

document_store::document_store(std::string program, std::optional<std::string> named, position_encoding editor)
    : program_(std::move(program)), named_(std::move(named)), editor_(editor) {}

document& document_store::open(const std::string& uri, std::string language_id, long long version,
                               std::string text) {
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

void document_store::close(std::string_view uri) {
    if (const auto found = documents_.find(uri); found != documents_.end()) documents_.erase(found);
}

void document_store::change(document& doc, const std::optional<std::pair<text_position, text_position>>& range,
                            std::string_view text) const {
    if (!range) {
        doc.text = text;
        return;
    }
    const std::size_t from = offset_in_text(doc.text, range->first, editor_);
    const std::size_t to = std::max(from, offset_in_text(doc.text, range->second, editor_));
    doc.text.replace(from, to - from, text);
}

const definition& document_store::definition_for(const std::string& uri) {
    const chosen_definition chosen =
        choose_definition(named_, "the initialization option definition", {path_of_uri(uri)}, program_);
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
        const std::string name(loaded->output_encoding().name);
        definitions_.erase(chosen.path);
        throw std::runtime_error(chosen.path + ": the definition file translates to " + name +
                                 ", and clangd reads UTF-8 only");
    }
    return *loaded;
}

void document_store::translate(document& doc) {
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
    doc.translation = std::move(file);
    doc.positions = std::make_unique<position_map>(*doc.translation, *doc.rules, editor_);
}

}  // namespace xlatsrc
