/*
 * Converts places between the editor's text and clangd's translation, one line at a time. The line
 * number is the same on both sides, and only the character is mapped, through a line_map that is
 * made on first use and cached. An editor that counts UTF-8 bytes has its position turned into
 * UTF-16 units first, because the native text is held in UTF-16.
 */
#include "lsp/position_map.hpp"

#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// The UTF-8 bytes of the character that starts at `line[unit]`, and its units.
std::pair<std::size_t, std::size_t> utf8_size_at(std::u16string_view line, std::size_t unit) {
    const char16_t u = line[unit];
    // A surrogate pair is one character of four bytes and two units; an unpaired surrogate falls
    // through and counts as three bytes.
    if (is_high_surrogate(u) && unit + 1 < line.size() && is_low_surrogate(line[unit + 1])) return {4, 2};
    if (u < 0x80) return {1, 1};
    if (u < 0x800) return {2, 1};
    return {3, 1};
}

}  // namespace

std::size_t offset_in_text(std::string_view text, text_position position, position_encoding encoding) {
    std::size_t at = 0;
    for (std::size_t line = 0; line < position.line; ++line) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return text.size();
        at = end + 1;
    }
    for (std::size_t counted = 0; at < text.size() && text[at] != '\n';) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte alone gives the character's length, and only a four-byte character takes
        // two UTF-16 units.
        const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t step = encoding == position_encoding::utf8 ? size : (size == 4 ? 2 : 1);
        // A position inside a character stops before it: character 1 on a line that starts with a
        // four-byte character gives the line's start in UTF-16, as the step of 2 is too long.
        if (counted + step > position.character) break;
        counted += step;
        at = std::min(text.size(), at + size);
    }
    return at;
}

std::size_t character_of_unit(std::u16string_view line, std::size_t unit, position_encoding encoding) {
    if (encoding == position_encoding::utf16) return unit;
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < unit && at < line.size();) {
        const auto [size, units] = utf8_size_at(line, at);
        bytes += size;
        at += units;
    }
    // Units past the line's end count one for one: for "éa", unit 2 is byte 3 and unit 4 is byte
    // 5.
    return bytes + (unit > line.size() ? unit - line.size() : 0);
}

position_map::position_map(const translated_file& file, const definition& definition, position_encoding editor)
    : file_(file), definition_(definition), editor_(editor) {}

std::u16string_view position_map::user_line(std::size_t line) const {
    if (line >= file_.input_lines.size()) return {};
    const std::u16string_view input = file_.trace.input;
    const std::size_t begin = file_.input_lines[line];
    // The next line's start less one leaves out the line feed; the last line runs to the end of
    // the input.
    std::size_t end = line + 1 < file_.input_lines.size() ? file_.input_lines[line + 1] - 1 : input.size();
    return input.substr(begin, end - begin);
}

std::size_t position_map::user_unit(text_position editor) const {
    if (editor_ == position_encoding::utf16) return editor.character;
    // The units of the line's first `character` bytes, past the line one for one.
    const std::u16string_view line = user_line(editor.line);
    std::size_t counted = 0, unit = 0;
    while (unit < line.size()) {
        const auto [size, units] = utf8_size_at(line, unit);
        if (counted + size > editor.character) break;
        counted += size;
        unit += units;
    }
    // Only a walk that reached the line's end adds the excess; one that stopped inside a character
    // stays at that character's start.
    if (unit == line.size()) unit += editor.character - counted;
    return unit;
}

const line_map* position_map::map_of(std::size_t line) const {
    if (line >= file_.input_lines.size() || line >= file_.output_lines.size()) return nullptr;
    auto found = maps_.find(line);
    // line_map takes its line number from 1, while the cache key counts from 0. An invalid map is
    // cached as well, so it is not built again.
    if (found == maps_.end())
        found = maps_.emplace(line, line_map(file_, line + 1, definition_, column_rules{.bytes = true})).first;
    return found->second.valid() ? &found->second : nullptr;
}

std::optional<text_position> position_map::to_translation(text_position editor, bool range_end) const {
    const line_map* map = map_of(editor.line);
    if (map == nullptr) return std::nullopt;
    const std::size_t unit = user_unit(editor);
    return text_position{editor.line, map->translated_column(unit, range_end)};
}

std::optional<text_position> position_map::to_editor(text_position translated, bool range_end) const {
    const line_map* map = map_of(translated.line);
    if (map == nullptr) return std::nullopt;
    // The line map has a result for each way the editor counts, so no second conversion is needed
    // here.
    if (editor_ == position_encoding::utf8) return text_position{translated.line, map->user_column(translated.character, range_end)};
    return text_position{translated.line, map->user_unit(translated.character, range_end)};
}

}  // namespace xlatsrc
