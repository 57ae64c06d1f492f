// Positions in a native document and in its translation, both ways. The
// editor counts characters on a line in UTF-16 units or UTF-8 bytes of the
// native text, as it negotiated; clangd counts UTF-8 bytes of the
// translation. A position inside a translated word maps to the start of the
// other side's word, or to its end for the end of a range.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

#include "launcher/definition.hpp"
#include "launcher/line_map.hpp"
#include "launcher/mirror_tree.hpp"

namespace xlatsrc {

enum class position_encoding { utf16, utf8 };

// A place on a line, both from 0, as the protocol counts.
struct text_position {
    std::size_t line = 0;
    std::size_t character = 0;
    friend bool operator==(const text_position&, const text_position&) = default;
};

// The byte of UTF-8 `text` at `position` counted in `encoding`: the end of
// its line where the line is shorter (or the position falls inside a
// character), the end of the text past its last line.
std::size_t offset_in_text(std::string_view text, text_position position, position_encoding encoding);

// The character in `encoding` at UTF-16 `unit` of `line`.
std::size_t character_of_unit(std::u16string_view line, std::size_t unit, position_encoding encoding);

class position_map {
public:
    // The map of `file`, translated by `definition` (whose output is UTF-8),
    // for an editor that counts in `editor`. Both must outlive the map.
    position_map(const translated_file& file, const definition& definition, position_encoding editor);

    // The translation's position for the editor's; nothing past the last line.
    std::optional<text_position> to_translation(text_position editor, bool range_end = false) const;
    // The editor's position for the translation's; nothing past the last line.
    std::optional<text_position> to_editor(text_position translated, bool range_end = false) const;

    // The native line `line` (from 0, before the last line's end) without its
    // line feed, and the unit on it of the editor's position.
    std::u16string_view user_line(std::size_t line) const;
    std::size_t user_unit(text_position editor) const;
    position_encoding editor_encoding() const { return editor_; }

private:
    const line_map* map_of(std::size_t line) const;

    const translated_file& file_;
    const definition& definition_;
    position_encoding editor_;
    mutable std::map<std::size_t, line_map> maps_;  // by line, from 0, made as asked for
};

}  // namespace xlatsrc
