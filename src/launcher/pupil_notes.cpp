/*
 * Finds at most one hint for a place in the user's own text, given as a line and a unit within it.
 * `note_at` looks at what stands there: an apostrophe, a word that the definition's rules
 * translate, or some other word, and passes it to the function for that case. The hints are judged
 * on the decoded text before translation, with the rules telling what a word would become. Whether
 * a name is being declared is guessed from the word before it on the same line, not from a parse.
 */
#include "launcher/pupil_notes.hpp"

#include <algorithm>
#include <array>

#include "launcher/keywords.hpp"
#include "text/narrow.hpp"
#include "text/normalization.hpp"
#include "text/typed_form.hpp"

namespace xlatsrc {

namespace {

// The words that name a type, after which a word is a name being declared.
constexpr std::array<std::string_view, 17> type_words = {
    "void", "char", "short", "int", "long", "float", "double", "signed", "unsigned", "bool", "_Bool",
    "wchar_t", "char8_t", "char16_t", "char32_t", "size_t", "auto",
};

// Keywords that stand after a type as rightly as a name does.
constexpr std::array<std::string_view, 16> specifiers = {
    "const", "volatile", "static", "extern", "inline", "register", "restrict", "_Atomic", "constexpr",
    "mutable", "thread_local", "_Thread_local", "noexcept", "operator", "typename", "friend",
};

// Values of keys that the pupil declares on purpose, or that are tokens rather than names.
constexpr std::array<std::string_view, 14> declared_on_purpose = {
    "main", "wmain", "and", "or", "not", "xor", "bitand", "bitor", "compl", "and_eq", "or_eq",
    "xor_eq", "not_eq", "override",
};

template <std::size_t n>
bool is_one_of(const std::array<std::string_view, n>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Only the first character is looked at, which is enough to tell a name from a value that starts
// with a digit or an operator sign.
bool is_identifier(std::string_view value) {
    if (value.empty()) return false;
    const char c = value.front();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_space(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\f' || unit == u'\v'; }

// Whether `a` and `b` differ by one unit put in, left out, changed, or two neighbours swapped.
bool one_edit_apart(std::u16string_view a, std::u16string_view b) {
    // From here `a` is the shorter, so a unit left out and a unit put in are one case.
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1 || a == b) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    // Skipping one unit of `b` must make the rests agree: "fr" and "for" part at 1, and "r" equals
    // "r".
    if (a.size() < b.size()) return a.substr(i) == b.substr(i + 1);
    if (a.substr(i + 1) == b.substr(i + 1)) return true;
    // Two neighbours swapped: "for" and "fro" part at 1, where 'o' and 'r' stand crosswise and
    // nothing follows.
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

// The text of line `line` (from 1) of `file`, without its line break.
std::u16string_view line_of(const translated_file& file, std::size_t line) {
    // `line` must lie between 1 and the number of `input_lines`; `note_at` checks this and
    // `declares` counts within it. The last line has no successor and ends with the input.
    const std::u16string_view input = file.trace.input;
    const std::size_t begin = file.input_lines[line - 1];
    std::size_t end = line < file.input_lines.size() ? file.input_lines[line] : input.size();
    while (end > begin && (input[end - 1] == u'\n' || input[end - 1] == u'\r')) --end;
    return input.substr(begin, end - begin);
}

// The four-digit code of a unit, "02BC".
std::string code_of(char16_t unit) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string code;
    // Takes four bits at a time from the top, so leading zeros are kept.
    for (int shift = 12; shift >= 0; shift -= 4) code += digits[(unit >> shift) & 0xF];
    return code;
}

}  // namespace

pupil_notes::pupil_notes(const definition& definition, std::string pack, const messages& messages)
    : definition_(definition), pack_(std::move(pack)), messages_(messages) {
    // Each key is stored with its unmarked form, so that `meant_key` has to strip only the word it
    // is given. Keys that start with '#' are left out and so are never suggested.
    definition.rules().for_each_word([&](std::u16string_view key, const std::string& value) {
        if (!key.empty() && !key.starts_with(u'#')) keys_.push_back({std::u16string(key), without_marks(key), value});
    });
}

const pupil_notes::key* pupil_notes::meant_key(std::u16string_view word) const {
    // A word that differs from a key only in its marks is the surest match, so all keys are tried
    // for that before any is tried for one edit. Within a pass the first key in `keys_` wins.
    const std::u16string unmarked = without_marks(word);
    for (const key& candidate : keys_)
        if (candidate.unmarked == unmarked) return &candidate;
    // Short words are one edit away from too many others to tell which was meant.
    if (word.size() < 3) return nullptr;
    for (const key& candidate : keys_)
        if (one_edit_apart(candidate.units, word)) return &candidate;
    return nullptr;
}

// Tries the word as written, then its typed form. A word without a rule comes back as its own
// UTF-8, which `key_as_name_note` relies on to see that nothing was translated.
std::string pupil_notes::translation_of(std::u16string_view word) const {
    if (const std::string* value = definition_.rules().find_word(word)) return *value;
    if (const std::string* value = definition_.rules().find_word(typed_form(word))) return *value;
    std::string utf8;
    utf8_.append(word, utf8);
    return utf8;
}

std::size_t pupil_notes::word_begin(std::u16string_view line, std::size_t at) const {
    while (at > 0 && is_word_unit(line[at - 1])) --at;
    return at;
}

std::size_t pupil_notes::word_end(std::u16string_view line, std::size_t at) const {
    while (at < line.size() && is_word_unit(line[at])) ++at;
    return at;
}

// Surrogates count singly as word units, so a character outside the basic plane is never split.
// The zero-width joiners and combining marks are included because they stand inside words of some
// scripts.
bool pupil_notes::is_word_unit(char16_t unit) const {
    return definition_.classes().is_letter_or_digit(unit) || unit == u'_' || unit == 0x200C || unit == 0x200D ||
           (unit >= 0xD800 && unit <= 0xDFFF) || canonical_combining_class(unit) != 0;
}

// Steps back over spaces, '*' and '&' to the word before: in "int *x" that is "int". With no word
// there, as at the start of a line or after '=', the answer is no.
bool pupil_notes::is_declared_at(std::u16string_view line, std::size_t begin) const {
    std::size_t end = begin;
    while (end > 0 && (is_space(line[end - 1]) || line[end - 1] == u'*' || line[end - 1] == u'&')) --end;
    const std::size_t start = word_begin(line, end);
    if (start == end) return false;
    // The word before is judged by its translation, since the user may write the type in their own
    // language.
    const std::string previous = translation_of(line.substr(start, end - start));
    if (is_one_of(type_words, previous)) return true;
    // A name that is no keyword may be a type of the user's, as in "Foo x"; "return x" is ruled
    // out here.
    return is_identifier(previous) && !is_language_keyword(previous);
}

bool pupil_notes::declares(const translated_file& file, std::u16string_view word) const {
    for (std::size_t line = 1; line <= file.input_lines.size(); ++line) {
        const std::u16string_view text = line_of(file, line);
        // The search also hits inside longer words, such as "x" in "max", so both ends must be
        // word boundaries.
        for (std::size_t at = text.find(word); at != std::u16string_view::npos; at = text.find(word, at + 1))
            if (word_begin(text, at) == at && word_end(text, at) == at + word.size() && is_declared_at(text, at))
                return true;
    }
    return false;
}

std::optional<pupil_note> pupil_notes::typo_note(const translated_file& file, std::u16string_view word,
                                                 std::size_t begin) const {
    // A name the pupil declares is theirs, however near a key.
    const key* meant = meant_key(word);
    // `declares` reads through the whole file, so it is asked only once a key has been found.
    if (meant == nullptr || declares(file, word)) return std::nullopt;
    std::string spelled;
    utf8_.append(meant->units, spelled);
    return pupil_note{begin, messages_.translated("did you mean \u2018{1}\u2019 ({2})?", {spelled, meant->value})};
}

std::optional<pupil_note> pupil_notes::key_as_name_note(std::u16string_view line, std::u16string_view word,
                                                        std::size_t begin) const {
    const std::string value = translation_of(word);
    std::string spelled;
    utf8_.append(word, spelled);
    // No note where the rules leave the word unchanged, or where its translation is not a name.
    if (value == spelled || !is_identifier(value) || is_one_of(declared_on_purpose, value)) return std::nullopt;
    std::size_t before = begin;
    while (before > 0 && is_space(line[before - 1])) --before;
    const std::u16string_view head = line.substr(0, before);
    const bool member = head.ends_with(u'.') || head.ends_with(u"->");
    if (is_language_keyword(value)) {
        // These may rightly follow a type, as in "unsigned int" or "int const", so their place
        // tells nothing of a clash.
        if (is_one_of(type_words, value) || is_one_of(specifiers, value)) return std::nullopt;
        if (!member && !is_declared_at(line, begin)) return std::nullopt;
        return pupil_note{begin, messages_.translated("\u2018{1}\u2019 is the keyword \u2018{2}\u2019 in {3}: "
                                                      "choose another name",
                                                      {spelled, value, pack_})};
    }
    // After '.' or "->" a translated name that is no keyword is a member being used, not a name
    // being chosen.
    if (member || !is_declared_at(line, begin)) return std::nullopt;
    return pupil_note{begin, messages_.translated("\u2018{1}\u2019 is \u2018{2}\u2019 in {3}: choose another name",
                                                  {spelled, value, pack_})};
}

// `unit` must be above 0, which `note_at` ensures, since the unit before it is read.
std::optional<pupil_note> pupil_notes::apostrophe_note(std::u16string_view line, std::size_t unit) const {
    const char16_t before = line[unit - 1];
    // An ASCII letter before the quote may be a literal's prefix, as in L'x', so only other
    // letters count.
    if (before < 0x80 || !definition_.classes().is_letter(before)) return std::nullopt;
    // The letter apostrophe that the pack's rules take inside a name.
    std::string_view value;
    char16_t letter = 0;
    // U+02BC is preferred; U+2019 is taken only when the rules have no entry for the first.
    for (const char16_t candidate : {char16_t{0x02BC}, char16_t{0x2019}})
        if (letter == 0 && definition_.rules().find_char(candidate, value)) letter = candidate;
    if (letter == 0) return std::nullopt;
    std::string shown;
    utf8_.append_unit(letter, shown);
    return pupil_note{unit, messages_.translated("this ' opens a character literal: in a name, type the letter "
                                                 "\u2018{1}\u2019 (U+{2}), which {3} takes",
                                                 {shown, code_of(letter), pack_})};
}

std::optional<pupil_note> pupil_notes::note_at(const translated_file& file, std::size_t line, std::size_t unit) const {
    if (line == 0 || line > file.input_lines.size()) return std::nullopt;
    const std::u16string_view text = line_of(file, line);
    if (unit >= text.size()) return std::nullopt;
    if (text[unit] == u'\'') return unit > 0 ? apostrophe_note(text, unit) : std::nullopt;
    // A place just after a word still finds it: in "foo;" unit 3 gives begin 0 and end 3. The two
    // are equal only where no word touches the place.
    const std::size_t begin = word_begin(text, unit), end = word_end(text, unit);
    if (begin == end || (text[begin] >= u'0' && text[begin] <= u'9')) return std::nullopt;
    const std::u16string_view word = text.substr(begin, end - begin);
    // Looks the word up in the same two forms as `translation_of`, so a word that reaches
    // `typo_note` has no rule of its own.
    if (definition_.rules().find_word(word) != nullptr || definition_.rules().find_word(typed_form(word)) != nullptr)
        return key_as_name_note(text, word, begin);
    return typo_note(file, word, begin);
}

}  // namespace xlatsrc
