/*
 * Turns clangd's replies into what the editor can show: ranges go through the document's position
 * map, and words through its native spellings. The general range and location helpers come first,
 * and the functions for diagnostics, hover, completion, locations and highlights build on them. A
 * helper returns nothing, or false, when a place has no counterpart, and its caller then drops the
 * smallest part that would be wrong without it: a hover's range, a completion item, or one entry
 * of a list.
 */
#include "lsp/reply_mapping.hpp"

#include <fstream>
#include <set>

#include "lsp/native_words.hpp"
#include "text/narrow.hpp"
#include "translate/lexical_rules.hpp"

namespace xlatsrc {

namespace {

// Uses at, so a position without a line or character throws a JSON exception, which the server
// catches where it handles the message.
text_position position_of(const json& position) {
    return {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()};
}

json to_json(text_position position) { return {{"line", position.line}, {"character", position.character}}; }

std::string utf8_of(std::u16string_view units) {
    std::string out;
    narrow_encoder(utf8_encoding()).append(units, out);
    return out;
}

// A Location in a file that is not open: clangd read it from disk as it is
// (a system header, a file of English), so only the count of a line's
// characters may differ.
std::optional<json> disk_range(const json& range, std::string_view uri) {
    if (!uri.starts_with("file://")) return std::nullopt;
    std::ifstream file(path_of_uri(uri), std::ios::binary);
    if (!file) return std::nullopt;
    const text_position start = position_of(range.at("start")), end = position_of(range.at("end"));
    std::string line;
    json out = range;
    // Reads no further than the end's line. If the file is shorter than that, a place past its
    // last line keeps the character clangd gave.
    for (std::size_t number = 0; std::getline(file, line) && number <= end.line; ++number) {
        // Both ends are tried on each line, since a range may begin and end on the same one.
        for (auto [field, place] : {std::pair{"start", start}, std::pair{"end", end}}) {
            if (place.line != number) continue;
            // UTF-16 units of the line's first `character` bytes.
            std::size_t units = 0;
            for (std::size_t at = 0; at < place.character && at < line.size(); ++at) {
                const auto byte = static_cast<unsigned char>(line[at]);
                // Continuation bytes add nothing, and a lead byte from 0xF0 up adds two units. On
                // a line that begins with "é", byte 3 becomes unit 2.
                if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
            }
            // A character past the line's end keeps its distance from that end, one unit for each
            // byte.
            out[field]["character"] = units + (place.character > line.size() ? place.character - line.size() : 0);
        }
    }
    return out;
}

}  // namespace

bool map_range_field(json& object, const char* field, const document& doc) {
    // A missing field counts as success, so callers can name optional ranges without testing for
    // them first.
    if (!object.contains(field)) return true;
    // The object is changed only after both ends are mapped; on failure it keeps clangd's range,
    // and the caller must not pass that on.
    const auto mapped = editor_range(object[field], doc);
    if (!mapped) return false;
    object[field] = *mapped;
    return true;
}

std::optional<json> clangd_range(const json& range, const document& doc) {
    if (!doc.positions) return std::nullopt;
    const auto start = doc.positions->to_translation(position_of(range.at("start")));
    // The end is mapped with range_end set, so a range that ends inside a translated word takes in
    // the whole word.
    const auto end = doc.positions->to_translation(position_of(range.at("end")), true);
    if (!start || !end) return std::nullopt;
    return json{{"start", to_json(*start)}, {"end", to_json(*end)}};
}

std::optional<json> editor_location(json location, const char* uri_field, std::initializer_list<const char*> ranges,
                                    document_store& documents) {
    const std::string uri = location.value(uri_field, "");
    // Tried before the other cases, because a known document needs its ranges mapped through its
    // translation and its own URI in place of clangd's.
    if (const document* doc = documents.from_clangd(uri)) {
        for (const char* field : ranges)
            if (!map_range_field(location, field, *doc)) return std::nullopt;
        location[uri_field] = doc->uri;
        return location;
    }
    // A file of the mirror that is none of its translations any more.
    if (documents.unmirrored(uri) != uri) return std::nullopt;
    for (const char* field : ranges) {
        if (!location.contains(field)) continue;
        // clangd's byte counts already suit an editor that counts in UTF-8, so the file on disk
        // need not be read.
        if (documents.editor_encoding() == position_encoding::utf8) continue;
        const auto mapped = disk_range(location[field], uri);
        // One range that cannot be converted drops the location, which would otherwise mix two
        // ways of counting.
        if (!mapped) return std::nullopt;
        location[field] = *mapped;
    }
    return location;
}

std::optional<json> editor_position(const json& position, const document& doc, bool range_end) {
    if (!doc.positions) return std::nullopt;
    const auto mapped = doc.positions->to_editor(position_of(position), range_end);
    if (!mapped) return std::nullopt;
    return to_json(*mapped);
}

// The start maps to a word's beginning and the end to its end, so a range over part of a
// translated word covers the whole native word.
std::optional<json> editor_range(const json& range, const document& doc) {
    const auto start = editor_position(range.at("start"), doc);
    const auto end = editor_position(range.at("end"), doc, true);
    if (!start || !end) return std::nullopt;
    return json{{"start", *start}, {"end", *end}};
}

std::optional<json> clangd_position(const json& position, const document& doc) {
    if (!doc.positions) return std::nullopt;
    const auto mapped = doc.positions->to_translation(position_of(position));
    if (!mapped) return std::nullopt;
    return to_json(*mapped);
}

// Takes one of three ways: a failed translation gives its own single diagnostic, no parameters or
// no translation gives an empty list, and otherwise clangd's list is mapped. The empty list is a
// result too, as publishing it clears what the editor shows.
json editor_diagnostics(const json* clangd_params, const document& doc, document_store& documents,
                        std::vector<std::pair<json, json>>* published) {
    json out{{"uri", doc.uri}, {"version", doc.version}, {"diagnostics", json::array()}};
    if (doc.failure) {
        const json place = to_json(doc.failure->place);
        // Start and end are the same place, because the failure records a point and not a range.
        out["diagnostics"].push_back({{"range", {{"start", place}, {"end", place}}},
                                      {"severity", 1},
                                      {"source", "xlatsrc"},
                                      {"message", doc.failure->message}});
        return out;
    }
    if (clangd_params == nullptr || !doc.translation) return out;
    const native_words& words = doc.words(false);
    for (const json& given : clangd_params->value("diagnostics", json::array())) {
        json diagnostic = given;
        // A diagnostic without a place in the native text is skipped, and the rest are still
        // shown.
        if (!map_range_field(diagnostic, "range", doc)) continue;
        // Only quoted words are respelled, since the rest of a message is clangd's prose, where a
        // word may happen to equal one of the translation's.
        if (diagnostic.contains("message"))
            diagnostic["message"] = words.respell(diagnostic["message"].get<std::string>(), true);
        if (diagnostic.contains("relatedInformation")) {
            json related = json::array();
            for (json information : diagnostic["relatedInformation"]) {
                json& location = information.at("location");
                // A related place may lie in another document, so its range is mapped with that
                // document's positions and not with doc's.
                const document* there = documents.from_clangd(location.value("uri", ""));
                // Leaves out only this related place; the diagnostic itself stays.
                if (there == nullptr || !map_range_field(location, "range", *there)) continue;
                location["uri"] = there->uri;
                if (information.contains("message"))
                    information["message"] = words.respell(information["message"].get<std::string>(), true);
                related.push_back(std::move(information));
            }
            diagnostic["relatedInformation"] = std::move(related);
        }
        // Fixes and their data are in the translation's words and places.
        diagnostic.erase("codeActions");
        diagnostic.erase("data");
        // Pairs the mapped form, which the editor will send back with a code action request, with
        // clangd's form. It must come before the push_back below, which moves the diagnostic away.
        if (published != nullptr) published->emplace_back(diagnostic, given);
        out["diagnostics"].push_back(std::move(diagnostic));
    }
    return out;
}

json editor_hover(const json& result, const document& doc) {
    // Null is the protocol's answer for no hover, and it also serves when there is no translation
    // to map from.
    if (!result.is_object() || !doc.translation) return nullptr;
    // Hover uses the words of the document's trace without the pack's; completion asks for both.
    const native_words& words = doc.words(false);
    json out = result;
    const auto respell = [&](json& content) {
        if (content.is_string())
            content = words.respell(content.get<std::string>(), false);
        else if (content.is_object() && content.contains("value"))
            content["value"] = words.respell(content["value"].get<std::string>(), false);
    };
    // The contents may be one string, one object with a value, or an array of these, and the
    // helper above takes each form. Other values pass through unchanged.
    json& contents = out["contents"];
    if (contents.is_array())
        for (json& content : contents) respell(content);
    else
        respell(contents);
    // The range only marks what the hover is about, so the text is still worth showing without it.
    if (out.contains("range") && !map_range_field(out, "range", doc)) out.erase("range");
    return out;
}

namespace {

// The completion item in the user's words, or nothing where a place of it
// cannot be mapped.
std::optional<json> editor_item(json item, const document& doc, const native_words& words) {
    // All four fields are respelled alike, so that what is shown, what is matched against the
    // typing and what is inserted agree.
    for (const char* field : {"label", "filterText", "insertText", "detail"})
        if (item.contains(field) && item[field].is_string())
            item[field] = words.respell(item[field].get<std::string>(), false);
    if (item.contains("documentation")) {
        json& documentation = item["documentation"];
        if (documentation.is_string())
            documentation = words.respell(documentation.get<std::string>(), false);
        else if (documentation.is_object() && documentation.contains("value"))
            documentation["value"] = words.respell(documentation["value"].get<std::string>(), false);
    }
    const auto map_edit = [&](json& edit) {
        if (edit.contains("newText")) edit["newText"] = words.respell(edit["newText"].get<std::string>(), false);
        // An edit has either a range or an insert and replace pair. The absent fields count as
        // mapped, so one check covers both forms.
        return map_range_field(edit, "range", doc) && map_range_field(edit, "insert", doc) &&
               map_range_field(edit, "replace", doc);
    };
    // An item whose edit cannot be mapped is dropped whole, since applying it would change the
    // wrong text.
    if (item.contains("textEdit") && !map_edit(item["textEdit"])) return std::nullopt;
    if (item.contains("additionalTextEdits"))
        for (json& edit : item["additionalTextEdits"])
            if (!map_edit(edit)) return std::nullopt;
    // The server offers no completion resolve, so the data clangd would need for that has no
    // further use.
    item.erase("data");
    item.erase("command");
    return item;
}

// The pack's words that begin with the native word before `at`, each to
// replace it.
void add_pack_words(const document& doc, text_position at, std::set<std::string>& labels, json& items) {
    // Needs the position map and the translation, but not clangd: this is how completion has
    // something to offer while clangd is not running.
    if (!doc.positions || !doc.translation) return;
    const std::u16string_view line = doc.positions->user_line(at.line);
    // The editor's position may lie past the line's end, so it is held to the line before the walk
    // back.
    const std::size_t end = std::min(line.size(), doc.positions->user_unit(at));
    std::size_t begin = end;
    while (begin > 0 && goes_on_word(line[begin - 1], doc.rules->classes())) --begin;
    // A number sign before the word belongs to it, so that directives are matched and replaced as
    // a whole.
    if (begin > 0 && line[begin - 1] == u'#') --begin;
    // With nothing typed, the empty prefix would match every rule of the pack.
    if (begin == end) return;
    const std::u16string_view prefix = line.substr(begin, end - begin);
    const position_encoding encoding = doc.positions->editor_encoding();
    // The range covers the prefix up to the cursor, in the editor's own count, because these items
    // do not pass through the position map.
    const json range{{"start", to_json({at.line, character_of_unit(line, begin, encoding)})},
                     {"end", to_json({at.line, character_of_unit(line, end, encoding)})}};
    for (const word_rule& rule : doc.rules->words()) {
        if (!rule.key.starts_with(prefix)) continue;
        const std::string label = utf8_of(rule.key);
        // Skips a word that clangd has already offered, and the later ones of several rules with
        // the same key.
        if (!labels.insert(label).second) continue;
        items.push_back({{"label", label},
                         {"kind", 14},
                         {"detail", rule.value},
                         {"filterText", label},
                         {"textEdit", {{"range", range}, {"newText", label}}}});
    }
}

}  // namespace

// Takes a null result as well, which gives the pack's words alone. clangd's items go first, so
// where both offer a word, clangd's fuller item is kept.
json editor_completion(const json& result, const document& doc, text_position at) {
    json out{{"isIncomplete", false}, {"items", json::array()}};
    if (!doc.translation) return out;
    const json* items = nullptr;
    if (result.is_array()) {
        items = &result;
    } else if (result.is_object()) {
        // A completion list may say that it is incomplete, and this must be kept or the editor
        // would not ask again as the user types. A plain array carries no such flag.
        out["isIncomplete"] = result.value("isIncomplete", false);
        if (result.contains("items")) items = &result["items"];
    }
    const native_words& words = doc.words(true);
    std::set<std::string> labels;
    if (items != nullptr)
        for (const json& item : *items)
            if (auto mapped = editor_item(item, doc, words)) {
                // Records filterText before label, because the label may carry more than the word
                // itself and would then not match a pack word.
                labels.insert(mapped->value("filterText", mapped->value("label", "")));
                out["items"].push_back(std::move(*mapped));
            }
    add_pack_words(doc, at, labels, out["items"]);
    return out;
}

json editor_locations(const json& result, document_store& documents) {
    const auto map_location = [&](json location, const char* uri_field, std::initializer_list<const char*> ranges) {
        return editor_location(std::move(location), uri_field, ranges, documents);
    };
    const auto map_one = [&](const json& location) {
        // targetUri tells a LocationLink from a Location; the two have different names for the
        // file and its ranges.
        if (location.contains("targetUri")) {
            // A LocationLink: its origin is in the document asked about, which is open.
            auto mapped = map_location(location, "targetUri", {"targetRange", "targetSelectionRange"});
            // The origin range counts in the translation's characters. It is optional, and without
            // it the editor picks the word under the cursor itself.
            if (mapped && location.contains("originSelectionRange")) mapped->erase("originSelectionRange");
            return mapped;
        }
        return map_location(location, "uri", {"range"});
    };
    if (result.is_object()) {
        // A single location that cannot be mapped becomes null, while in an array it is only left
        // out.
        auto mapped = map_one(result);
        return mapped ? *mapped : json(nullptr);
    }
    if (!result.is_array()) return nullptr;
    json out = json::array();
    for (const json& location : result)
        if (auto mapped = map_one(location)) out.push_back(std::move(*mapped));
    return out;
}

json editor_highlights(const json& result, const document& doc) {
    if (!result.is_array()) return nullptr;
    json out = json::array();
    // Each entry is a copy, as the mapping writes into it; those that cannot be mapped are left
    // out.
    for (json highlight : result)
        if (map_range_field(highlight, "range", doc)) out.push_back(std::move(highlight));
    return out;
}

}  // namespace xlatsrc
