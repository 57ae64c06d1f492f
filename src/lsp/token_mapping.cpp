/*
 * Turns clangd's semantic tokens and inlay hints into the editor's places and numbering. The two
 * name tables define the editor's legend; translate_legend matches clangd's legend against them,
 * and editor_semantic_tokens uses the resulting indices to renumber each token while it decodes,
 * maps and re-encodes the relative positions. Inlay hints need no legend: their position is mapped
 * and their label respelled.
 */
#include "lsp/token_mapping.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "lsp/edit_mapping.hpp"
#include "lsp/native_words.hpp"
#include "lsp/reply_mapping.hpp"

namespace xlatsrc {

namespace {

// A name's place here is the number sent to the editor, so semantic_token_legend and
// translate_legend must both read this same order.
constexpr std::array<std::string_view, 27> token_types{
    "namespace", "type",     "class",    "enum",     "interface", "struct",   "typeParameter",
    "parameter", "variable", "property", "enumMember", "event",   "function", "method",
    "macro",     "keyword",  "modifier", "comment",  "string",    "number",   "regexp",
    "operator",  "decorator", "unknown", "concept",  "bracket",   "label"};
// The place is a bit number: "readonly" is third, so it is sent as 1 << 2 = 4. The mask built
// below is an unsigned, so the list must not outgrow its bits.
constexpr std::array<std::string_view, 21> token_modifiers{
    "declaration",   "definition",         "readonly",     "static",          "deprecated",
    "abstract",      "async",              "modification", "documentation",   "defaultLibrary",
    "deduced",       "virtual",            "dependentName", "usedAsMutableReference",
    "usedAsMutablePointer", "constructorOrDestructor", "userDefined", "functionScope",
    "classScope",    "fileScope",          "globalScope"};

// Gives one number for each name, in clangd's order, so the result can be indexed by clangd's own
// numbers. A name that ours lacks becomes -1 instead of being skipped, which would shift those
// after it: {"variable", "other"} gives {8, -1}.
template <std::size_t N>
std::vector<int> indices_in(const json& names, const std::array<std::string_view, N>& ours) {
    std::vector<int> out;
    if (!names.is_array()) return out;
    for (const json& name : names) {
        const auto found = std::find(ours.begin(), ours.end(), name.is_string() ? name.get<std::string>() : "");
        out.push_back(found == ours.end() ? -1 : static_cast<int>(found - ours.begin()));
    }
    return out;
}

}  // namespace

json semantic_token_legend() {
    json legend{{"tokenTypes", json::array()}, {"tokenModifiers", json::array()}};
    for (const auto type : token_types) legend["tokenTypes"].push_back(type);
    for (const auto modifier : token_modifiers) legend["tokenModifiers"].push_back(modifier);
    return legend;
}

legend_translation translate_legend(const json& clangd_legend) {
    // Empty tables make editor_semantic_tokens drop each token, as no type number is below a size
    // of zero.
    if (!clangd_legend.is_object()) return {};
    return {indices_in(clangd_legend.value("tokenTypes", json::array()), token_types),
            indices_in(clangd_legend.value("tokenModifiers", json::array()), token_modifiers)};
}

json editor_semantic_tokens(const json& result, const document& doc, const legend_translation& legend) {
    if (!result.is_object() || !doc.positions || !result.contains("data")) return nullptr;
    const json& data = result["data"];
    json out_data = json::array();
    std::size_t line = 0, start = 0;                // clangd's, absolute
    std::size_t last_line = 0, last_start = 0, last_end = 0;  // the editor's, of the last token kept
    bool first = true;
    // Each token is five numbers: line delta, start delta, length, type and modifier bits. An
    // incomplete group at the end is not read.
    for (std::size_t i = 0; i + 5 <= data.size(); i += 5) {
        const auto delta_line = data[i].get<std::size_t>(), delta_start = data[i + 1].get<std::size_t>();
        const auto length = data[i + 2].get<std::size_t>();
        const auto type = data[i + 3].get<std::size_t>();
        const auto modifiers = data[i + 4].get<unsigned>();
        // A start delta counts from the previous token on the same line, but from column 0 on a
        // new one: deltas (0,4), (0,6), (1,2) give starts 4, 10 and 2. This runs before any token
        // is skipped, since the next delta counts from skipped tokens as well.
        start = delta_line == 0 ? start + delta_start : delta_start;
        line += delta_line;
        if (type >= legend.types.size() || legend.types[type] < 0) continue;
        const auto from = doc.positions->to_editor({line, start});
        const auto to = doc.positions->to_editor({line, start + length}, true);
        // A token must stay on one line and keep a positive length after mapping, as the encoding
        // has one length and no end line.
        if (!from || !to || from->line != to->line || to->character <= from->character) continue;
        // Out of order or overlapping once mapped (two tokens in one translated word): dropped.
        if (!first && (from->line < last_line || (from->line == last_line && from->character < last_end))) continue;
        unsigned mapped_modifiers = 0;
        // Moves each set bit from clangd's number to ours; bits without a counterpart are lost but
        // the token stays. The bound of 32 keeps the shift within the width of the integer.
        for (std::size_t bit = 0; bit < legend.modifiers.size() && bit < 32; ++bit)
            if ((modifiers >> bit & 1u) != 0 && legend.modifiers[bit] >= 0) mapped_modifiers |= 1u << legend.modifiers[bit];
        const std::size_t out_delta_line = first ? from->line : from->line - last_line;
        const std::size_t out_delta_start = out_delta_line == 0 && !first ? from->character - last_start : from->character;
        out_data.insert(out_data.end(), {out_delta_line, out_delta_start, to->character - from->character,
                                         static_cast<std::size_t>(legend.types[type]), mapped_modifiers});
        first = false;
        last_line = from->line;
        last_start = from->character;
        last_end = to->character;
    }
    json out{{"data", std::move(out_data)}};
    if (result.contains("resultId")) out["resultId"] = result["resultId"];
    return out;
}

json editor_inlay_hints(const json& result, const document& doc) {
    if (!result.is_array() || !doc.translation) return nullptr;
    const native_words& words = doc.words(true);
    json out = json::array();
    for (const json& hint : result) {
        if (!hint.is_object() || !hint.contains("position")) continue;
        const auto place = editor_position(hint["position"], doc);
        if (!place) continue;
        // The hint is built anew, so fields of clangd's that are not set below do not reach the
        // editor.
        json mapped{{"position", *place}};
        std::string label;
        if (hint.contains("label") && hint["label"].is_string()) {
            label = hint["label"].get<std::string>();
        } else if (hint.contains("label") && hint["label"].is_array()) {
            // Parts that would name places of the translation: their text only.
            for (const json& part : hint["label"]) label += part.value("value", "");
        } else {
            continue;
        }
        // clangd-14 pads with blanks in the label.
        if (label.starts_with(' ')) mapped["paddingLeft"] = true;
        // Both blanks are tested before the label is trimmed: " x: " becomes "x:" with padding on
        // both sides.
        if (label.ends_with(' ')) mapped["paddingRight"] = true;
        mapped["label"] = words.respell(trimmed(label), false);
        // clangd-14 names the kinds.
        const json kind = hint.value("kind", json());
        if (kind == "type" || kind == 1) mapped["kind"] = 1;
        if (kind == "parameter" || kind == 2) mapped["kind"] = 2;
        // These can turn padding on but not off, so an explicit false from clangd does not undo a
        // blank found in the label.
        for (const char* field : {"paddingLeft", "paddingRight"})
            if (hint.value(field, false)) mapped[field] = true;
        out.push_back(std::move(mapped));
    }
    return out;
}

}  // namespace xlatsrc
