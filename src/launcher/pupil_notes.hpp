// Notes after a compiler's diagnostic in the pupil's own terms: the pack's
// word that a mistyped word was meant to be, a name of the pupil's that is a
// key of the pack, an apostrophe that opened a character literal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/definition.hpp"
#include "launcher/mirror_tree.hpp"
#include "messages/messages.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

struct pupil_note {
    std::size_t word;  // the unit where the word or character noted begins, on its line
    std::string text;  // UTF-8
};

class pupil_notes {
public:
    // Notes on the words of `definition`, the pack `pack` ("de.def"), in `messages`' language.
    pupil_notes(const definition& definition, std::string pack, const messages& messages);

    // The note for a diagnostic at unit `unit` of line `line` (from 1) of
    // the user's `file`; nothing where no case applies there.
    std::optional<pupil_note> note_at(const translated_file& file, std::size_t line, std::size_t unit) const;

private:
    struct key {
        std::u16string units;
        std::u16string unmarked;  // without_marks(units)
        std::string value;
    };
    // The key that `word` (no key) is a typo of: the same without marks, else one edit away.
    const key* meant_key(std::u16string_view word) const;
    // The value of `word` in the translation: its key's, else the word itself (UTF-8).
    std::string translation_of(std::u16string_view word) const;
    // Where the word around `at` of `line` begins and ends; whether a unit is one of a word's.
    std::size_t word_begin(std::u16string_view line, std::size_t at) const;
    std::size_t word_end(std::u16string_view line, std::size_t at) const;
    bool is_word_unit(char16_t unit) const;
    // Whether `word` at `begin` of `line` follows a type or a name: is declared there.
    bool is_declared_at(std::u16string_view line, std::size_t begin) const;
    // Whether the user's `file` declares `word` anywhere.
    bool declares(const translated_file& file, std::u16string_view word) const;

    // The notes of the three cases, for `word` at `begin` of `line`, or the apostrophe at `unit`.
    std::optional<pupil_note> typo_note(const translated_file& file, std::u16string_view word,
                                        std::size_t begin) const;
    std::optional<pupil_note> key_as_name_note(std::u16string_view line, std::u16string_view word,
                                               std::size_t begin) const;
    std::optional<pupil_note> apostrophe_note(std::u16string_view line, std::size_t unit) const;

    const definition& definition_;
    std::string pack_;
    const messages& messages_;
    std::vector<key> keys_;  // the words' keys, in file order
    narrow_encoder utf8_{utf8_encoding()};
};

}  // namespace xlatsrc
