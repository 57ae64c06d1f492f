/*
 * Lets a pack's words be matched when typed on another keyboard, by adding more word rules. The
 * character rules first yield a table of marked letters and their plain ASCII forms; each key is
 * then respelled with that table and with the swapped Arabic and Persian letters. What is left
 * after filtering is appended behind the file's own rules, so it never takes a key the file
 * defines.
 */
#include "tables/key_spellings.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "tables/std_identifier_parts.hpp"
#include "text/letter_case.hpp"

namespace xlatsrc {

namespace {

// Persian yeh and keheh, and the Arabic letters that an Arabic layout types
// in their place; the pairs are read both ways.
constexpr std::pair<char16_t, char16_t> layout_letters[] = {{0x06CC, 0x064A}, {0x06A9, 0x0643}};

// Setting bit 0x20 folds capitals onto small letters and keeps the higher bits, so a unit outside
// ASCII stays out of the range.
bool is_ascii_letter(char16_t unit) { return (unit | 0x20) >= u'a' && (unit | 0x20) <= u'z'; }

void add_spelling(std::u16string spelling, std::u16string_view key, std::vector<std::u16string>& spellings) {
    if (spelling != key && std::find(spellings.begin(), spellings.end(), spelling) == spellings.end())
        spellings.push_back(std::move(spelling));
}

}  // namespace

bool is_std_identifier_part(std::u16string_view spelling) {
    std::string narrow;
    for (const char16_t unit : spelling) {
        if (unit >= 0x80) return false;
        narrow.push_back(static_cast<char>(unit));
    }
    const auto parts = std_identifier_parts();
    // The search relies on the parts being sorted in plain byte order.
    return std::binary_search(parts.begin(), parts.end(), std::string_view(narrow));
}

bool key_spellings::is_marked_latin_letter(char16_t unit) {
    // The two units left out are the multiplication and division signs, which sit among the
    // Latin-1 letters.
    return (unit >= 0x00C0 && unit <= 0x024F && unit != 0x00D7 && unit != 0x00F7) || (unit >= 0x1E00 && unit <= 0x1EFF);
}

std::vector<std::u16string> key_spellings::of(std::u16string_view key) const {
    std::vector<std::u16string> spellings;
    if (!unmarked_.empty()) {
        // With marks dropped from É and é, the key "Été" gives "Ete" in the first copy and "Eté"
        // in the second. If only capitals are marked, the copies agree and add_spelling keeps one.
        std::u16string unmarked(key), capitals(key);
        for (std::size_t i = 0; i < key.size(); ++i) {
            const auto found = unmarked_.find(key[i]);
            if (found == unmarked_.end()) continue;
            unmarked[i] = found->second;
            if (case_of(key[i]) == letter_case::upper) capitals[i] = found->second;
        }
        add_spelling(std::move(unmarked), key, spellings);
        add_spelling(std::move(capitals), key, spellings);
    }
    // Both copies start from the key itself, so letter swaps are not combined with dropped marks.
    // A key without these letters comes out unchanged twice and adds nothing.
    std::u16string arabic(key), persian(key);
    for (char16_t& unit : arabic)
        for (const auto& [own, neighbour] : layout_letters)
            if (unit == own) unit = neighbour;
    for (char16_t& unit : persian)
        for (const auto& [own, neighbour] : layout_letters)
            if (unit == neighbour) unit = own;
    add_spelling(std::move(arabic), key, spellings);
    add_spelling(std::move(persian), key, spellings);
    return spellings;
}

key_spellings key_spellings_of(const char_table& chars) {
    std::map<char16_t, std::string> values;  // all the rules of a unit apply, one after another
    // Values are joined before they are judged: a unit with the two rules "a" and "b" stands for
    // "ab", which is not one letter, so its mark is kept.
    for (const char_rule& rule : chars) values[rule.unit] += rule.value;
    key_spellings spellings;
    for (const auto& [unit, value] : values)
        if (key_spellings::is_marked_latin_letter(unit) && value.size() == 1 &&
            is_ascii_letter(static_cast<unsigned char>(value[0])))
            spellings.drop_mark(unit, static_cast<char16_t>(value[0]));
    return spellings;
}

void add_other_spellings(const char_table& chars, word_table& words) {
    const key_spellings spellings = key_spellings_of(chars);
    std::unordered_set<std::u16string> keys;
    // The file's keys are all collected first, so a spelling cannot take a key that appears only
    // further down.
    for (const word_rule& rule : words) keys.insert(rule.key);
    std::unordered_set<std::u16string> seen;
    // The count is fixed before anything is appended, so added rules are not respelled in turn.
    // The loop goes by index because push_back may move the elements.
    const std::size_t file_rules = words.size();
    for (std::size_t i = 0; i < file_rules; ++i) {
        if (!seen.insert(words[i].key).second) continue;  // a rule that never applies
        for (std::u16string& spelling : spellings.of(words[i].key)) {
            const bool is_value =
                std::equal(spelling.begin(), spelling.end(), words[i].value.begin(), words[i].value.end(),
                           [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
            // The insert comes last, so only a spelling that is really added gets recorded. When
            // two keys share a spelling, the earlier key gets it.
            if (is_value || is_std_identifier_part(spelling) || !keys.insert(spelling).second) continue;
            std::string value = words[i].value;
            words.push_back({std::move(spelling), std::move(value)});
        }
    }
}

}  // namespace xlatsrc
