#include "pack/check.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "pack/accepted_keys.hpp"
#include "pack/c_tokens.hpp"
#include "pack/english_words.hpp"
#include "pack/shown_text.hpp"
#include "tables/key_spellings.hpp"
#include "tables/std_identifier_parts.hpp"
#include "text/char_class.hpp"
#include "text/letter_case.hpp"
#include "text/locale.hpp"
#include "text/normalization.hpp"
#include "text/utf16.hpp"
#include "translate/lexical_rules.hpp"

namespace xlatsrc {

namespace {

// A definition file's locale resolves as in a UTF-8 environment: an empty
// line 2 then gives Unicode classes, as it does for most users.
const locale_environment check_environment{"C.UTF-8", 0};

// A unit as a person can find it in the line: the character and its code.
std::string describe_unit(std::u16string_view text, std::size_t i) {
    const char16_t u = text[i];
    if (u == u' ') return "a space (U+0020)";
    if (u == u'\t') return "a tab (U+0009)";
    if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1]))
        return in_quotes(text.substr(i, 2)) + " (" + code_point_name(combine_surrogates(u, text[i + 1])) + ")";
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || is_surrogate(u) || is_bidi_control(u))
        return code_point_name(u);
    return in_quotes(text.substr(i, 1)) + " (" + code_point_name(u) + ")";
}

// A plain word of a script with case: small letters only. Such a key is
// the word a pupil also names a variable with; capitals (НУЛЬ) and camel
// case (нулевойУказатель) mark the packs' names of constants and compounds.
bool is_plain_lower_case_word(std::u16string_view key) {
    bool lower = false;
    for (const char32_t c : code_points(key)) {
        const letter_case kind = case_of(c);
        if (kind == letter_case::upper) return false;
        lower = lower || kind == letter_case::lower;
    }
    return lower;
}

// A key in one plain word: small letters only, no digit, no underscore. In
// a script with case, that is a bare verb or noun (ausgeben, lire), where a
// compound says what it does (feldAusgeben); scripts without case are not
// judged, as nothing in the key marks its compounds.
bool is_bare_word(std::u16string_view key) {
    return is_plain_lower_case_word(key) &&
           std::none_of(key.begin(), key.end(), [](char16_t u) { return u == u'_' || (u >= u'0' && u <= u'9'); });
}

// Whether one insertion, deletion, change or swap of two neighbours turns
// one text into the other (the typos of a keyboard).
bool within_one_edit(const std::u32string& a, const std::u32string& b) {
    if (a.size() > b.size()) return within_one_edit(b, a);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() < b.size()) return a.compare(i, std::u32string::npos, b, i + 1) == 0;
    if (i == a.size() || a.compare(i + 1, std::u32string::npos, b, i + 1) == 0) return true;
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.compare(i + 2, std::u32string::npos, b, i + 2) == 0;
}

// What an English word is to a pupil who mistypes one key for another:
// a keyword, a name of the library, or neither (directives, own values).
const char* kind_of(std::string_view value) {
    const english_word* word = find_english_word(value);
    if (!word || (word->kinds & directive)) return nullptr;
    if (word->kinds & (c_keyword | cpp_keyword)) return "a keyword";
    return "a library name";
}

// The library's functions whose names school exercises give their own
// helpers too (print the array, read the numbers, draw one, check it).
bool is_helper_function(std::string_view value) {
    static constexpr std::string_view helpers[] = {"printf", "scanf", "rand", "assert"};
    return std::find(std::begin(helpers), std::end(helpers), value) != std::end(helpers);
}

class pack_checker {
public:
    explicit pack_checker(const pack_file& pack) : pack_(pack), classes_(resolve_locale()) {}

    std::vector<diagnostic> run() {
        if (pack_.fault)
            report(pack_.fault->line, severity::error,
                   pack_.fault->reason + "; xlatsrc stops here with \"" + pack_.fault->message + "\"");
        for (const pack_rule& rule : pack_.rules) {
            check_controls(rule);
            if (rule.is_char_rule())
                check_char_rule(rule);
            else
                check_word_rule(rule);
            check_composition(rule);
        }
        check_compound_assignments();
        check_near_keys();
        check_other_spellings();
        std::stable_sort(diagnostics_.begin(), diagnostics_.end(),
                         [](const diagnostic& a, const diagnostic& b) { return a.line < b.line; });
        check_coverage();
        return std::move(diagnostics_);
    }

private:
    void report(std::size_t line, severity level, std::string text) {
        diagnostics_.push_back({line, level, std::move(text)});
    }

    // The locale whose classes make the words: that of line 2, or the
    // environment's where xlatsrc refuses it (an error here).
    locale_info resolve_locale() {
        if (const auto& fault = pack_.locale_fault) {
            report(fault->line, severity::error, fault->reason + "; xlatsrc stops with \"" + fault->message + "\"");
            return select_locale("", check_environment);
        }
        return select_locale(utf8_of(pack_.locale_line), check_environment);
    }

    void check_controls(const pack_rule& rule) {
        for (const auto* text : {&rule.key, &rule.value}) {
            const auto it = std::find_if(text->begin(), text->end(), is_bidi_control);
            if (it == text->end()) continue;
            report(rule.line + (text == &rule.value), severity::error,
                   std::string(text == &rule.key ? "the key" : "the value") + " holds the bidirectional control " +
                       code_point_name(*it) + ", which makes an editor show the line in another order than "
                       "the compiler reads it");
        }
    }

    void check_composition(const pack_rule& rule) {
        if (!is_nfc(rule.key))
            report(rule.line, severity::warning,
                   "the key " + in_quotes(rule.key) + " is not in NFC, the form keyboards type: text typed as " +
                       in_quotes(to_nfc(rule.key)) + " does not match it");
        if (!is_nfc(rule.value))
            report(rule.line + 1, severity::warning,
                   "the value " + in_quotes(rule.value) + " is not in NFC; composed it is " +
                       in_quotes(to_nfc(rule.value)));
    }

    void check_char_rule(const pack_rule& rule) {
        const char16_t unit = rule.key[0];
        const std::string letter = describe_unit(rule.key, 0);
        if (!begins_word(unit, classes_) && !goes_on_word(unit, classes_)) {
            report(rule.line, severity::error,
                   "the character rule for " + letter + " never applies: the scanner reads no word that holds it");
        } else if (unit < 0x80 && unit != u'#' && rule.value != rule.key) {
            // A rule of a letter for itself changes nothing; the Turkish pack
            // has them, as I and i are the other cases of ı and İ.
            report(rule.line, severity::warning,
                   "the character rule for " + letter + " changes every English identifier that holds it");
        }
        for (std::size_t i = 0; i < rule.value.size(); ++i) {
            const bool pair = is_high_surrogate(rule.value[i]) && i + 1 < rule.value.size() &&
                              is_low_surrogate(rule.value[i + 1]);
            if (pair) {
                ++i;
            } else if (!is_identifier_unit(rule.value[i], classes_)) {
                report(rule.line + 1, severity::error,
                       "the value " + in_quotes(rule.value) + " of the character rule for " + letter +
                           " cannot stand in an identifier: " + describe_unit(rule.value, i));
                break;
            }
        }
        if (begins_word(unit, classes_) && unit != u'#' && rule.value[0] >= u'0' && rule.value[0] <= u'9')
            report(rule.line + 1, severity::warning,
                   "the value " + in_quotes(rule.value) + " begins with a digit: a word that begins with " + letter +
                       " becomes a number");
        const auto [first, added] = char_rules_.emplace(unit, &rule);
        if (!added)
            report(rule.line, severity::warning,
                   "a second character rule for " + letter + " (the first is on line " +
                       std::to_string(first->second->line) + "): both apply, " + in_quotes(first->second->value) +
                       " then " + in_quotes(rule.value));
    }

    void check_word_rule(const pack_rule& rule) {
        const bool one_word = check_one_word(rule);
        const std::string key = utf8_of(rule.key), value = utf8_of(rule.value);
        const std::string shown_key = in_quotes(rule.key), shown_value = in_quotes(rule.value);
        if (const english_word* word = find_english_word(key)) {
            const bool reserved = (word->kinds & (c_keyword | cpp_keyword | directive)) != 0;
            if (key == value)
                report(rule.line, severity::warning, "the rule for '" + key + "' changes nothing");
            else if (reserved)
                report(rule.line, severity::error,
                       "the key '" + key + "' is a C or C++ keyword or directive: every '" + key +
                           "' of a program would become '" + value + "'");
            else
                report(rule.line, severity::warning,
                       "the key '" + key + "' is a name of the standard library: a program's '" + key +
                           "' would become '" + value + "'");
        }
        if (const auto bad = first_non_token(rule.value, classes_)) {
            const char16_t u = rule.value[*bad];
            const std::string why = u == u'"' || u == u'\'' ? " opens a literal that does not end"
                                    : u == u'/'              ? " opens a comment"
                                                             : " begins no token";
            report(rule.line + 1, severity::error,
                   "the value " + shown_value + " is not C or C++: " + describe_unit(rule.value, *bad) + why);
        }
        check_directive(rule);
        if (!one_word) return;
        const auto [first, added] = word_rules_.emplace(rule.key, &rule);
        if (!added) {
            const pack_rule& winner = *first->second;
            if (winner.value == rule.value)
                report(rule.line, severity::warning,
                       "the rule for " + shown_key + " repeats the one on line " + std::to_string(winner.line));
            else
                report(rule.line, severity::error,
                       "the key " + shown_key + " already has a rule on line " + std::to_string(winner.line) +
                           ", which wins (" + in_quotes(winner.value) + "); this one (" + shown_value +
                           ") never applies");
            return;
        }
        check_library_part(rule);
        check_helper_name(rule);
        if (const english_word* word = find_english_word(value)) {
            translated_.insert(word->spelling);
            if ((word->kinds & expression_macro) && is_plain_lower_case_word(rule.key))
                report(rule.line, severity::warning,
                       "the key " + shown_key + " is a plain word in small letters, and its value " + value +
                           " is a macro: a pupil's variable called " + shown_key + " becomes " + value +
                           " and does not compile; write the key in capitals, as C writes its macros");
        }
    }

    // xlatsrc translates each part of an identifier between underscores, so
    // a key that is such a part of a standard name breaks that name.
    void check_library_part(const pack_rule& rule) {
        const std::string key = utf8_of(rule.key);
        const auto parts = std_identifier_parts();
        if (find_english_word(key) || !std::binary_search(parts.begin(), parts.end(), key) ||
            is_accepted_key(key_warning::library_part, key))
            return;
        report(rule.line, severity::warning,
               "the key '" + key + "' is also an English word of the standard library's names, which xlatsrc "
               "translates part by part between underscores: a name with '_" + key + "_' in it becomes one with '_" +
                   utf8_of(rule.value) + "_' and is no longer found; choose a word that is not English");
    }

    void check_helper_name(const pack_rule& rule) {
        const std::string value = utf8_of(rule.value), key = utf8_of(rule.key);
        if (!is_helper_function(value) || !is_bare_word(rule.key) || is_accepted_key(key_warning::helper_name, key))
            return;
        report(rule.line, severity::warning,
               "the key " + in_quotes(rule.key) + " (" + value + ") is one plain word, the kind pupils name their "
               "own functions with: a pupil's function " + in_quotes(rule.key) + " becomes a second " + value +
                   " and the error speaks of the library; make the key a compound that says what it does");
    }

    // Two keys of different kinds one typo apart: the mistyped word still
    // compiles, or fails with an error about a word the pupil did not write.
    // Keys shorter than four letters are left out: one letter apart is how
    // short words of a language differ, not how they are mistyped.
    void check_near_keys() {
        std::vector<std::pair<const pack_rule*, std::u32string>> keys;
        for (const pack_rule& rule : pack_.rules) {
            const auto it = word_rules_.find(rule.key);
            if (it == word_rules_.end() || it->second != &rule || !kind_of(utf8_of(rule.value))) continue;
            std::u32string points;
            for (const char32_t c : code_points(rule.key)) points += c;
            if (points.size() >= 4) keys.emplace_back(&rule, std::move(points));
        }
        for (std::size_t j = 1; j < keys.size(); ++j) {
            for (std::size_t i = 0; i < j; ++i) {
                const pack_rule &first = *keys[i].first, &second = *keys[j].first;
                const char* kind = kind_of(utf8_of(second.value));
                if (kind == kind_of(utf8_of(first.value)) || !within_one_edit(keys[i].second, keys[j].second) ||
                    is_accepted_key(key_warning::near_key, utf8_of(second.key)))
                    continue;
                report(second.line, severity::warning,
                       "the key " + in_quotes(second.key) + " (" + utf8_of(second.value) + ", " + kind +
                           ") is one typo from " + in_quotes(first.key) + " (" + utf8_of(first.value) + ", " +
                           kind_of(utf8_of(first.value)) + ") on line " + std::to_string(first.line) +
                           ": a slip of the keyboard turns one into the other; make the two words differ more");
            }
        }
    }

    // The other spellings that xlatsrc matches keys by (key_spellings.hpp),
    // from the character rules as xlatsrc reads them: one that is another
    // key, or another key's with another value, gives a pupil who types it
    // that key's value; one that is a C or C++ word takes that word from
    // English code; one that is a part of standard names is left out.
    void check_other_spellings() {
        std::map<char16_t, std::u16string> values;  // all the rules of a unit apply, one after another
        for (const pack_rule& rule : pack_.rules)
            if (rule.is_char_rule()) values[rule.key[0]] += rule.value;
        key_spellings spellings;
        for (const auto& [unit, value] : values)
            if (key_spellings::is_marked_latin_letter(unit) && value.size() == 1 && value[0] < 0x80 &&
                std::isalpha(static_cast<unsigned char>(value[0])))
                spellings.drop_mark(unit, value[0]);
        std::map<std::u16string, const pack_rule*> spelled;  // each other spelling, by the first key of it
        for (const pack_rule& rule : pack_.rules) {
            const auto it = word_rules_.find(rule.key);
            if (it == word_rules_.end() || it->second != &rule) continue;
            for (const std::u16string& spelling : spellings.of(rule.key)) {
                if (spelling == rule.value) continue;
                const std::string typed = "the key " + in_quotes(rule.key) + " (" + utf8_of(rule.value) +
                                          ") typed as " + in_quotes(spelling);
                if (is_std_identifier_part(spelling)) {
                    report(rule.line, severity::note,
                           typed + " is not matched: it is a part of standard names between underscores");
                    continue;
                }
                if (find_english_word(utf8_of(spelling))) {
                    report(rule.line, severity::warning,
                           typed + " is a C or C++ word: that word of a program would become " +
                               utf8_of(rule.value) + "; make the key differ more from it");
                    continue;
                }
                const auto key = word_rules_.find(spelling);
                const auto [other, added] = spelled.emplace(spelling, &rule);
                const pack_rule* meant = key != word_rules_.end() ? key->second : added ? nullptr : other->second;
                if (!meant || meant->value == rule.value) continue;
                report(rule.line, severity::warning,
                       typed + (key != word_rules_.end() ? " is the key " : " is also how a pupil types ") +
                           in_quotes(meant->key) + " (" + utf8_of(meant->value) + ") on line " +
                           std::to_string(meant->line) + ", which it then means; make the two words differ more");
            }
        }
    }

    // A key with the number sign stands for a directive: its value must be
    // one, or the sign is lost (#включить -> include), and a value that
    // begins with the sign must name a directive that compilers know.
    void check_directive(const pack_rule& rule) {
        const std::string value = utf8_of(rule.value);
        if (rule.key[0] == u'#' && value[0] != '#') {
            report(rule.line + 1, severity::warning,
                   "the key " + in_quotes(rule.key) + " begins with '#' but its value " + in_quotes(rule.value) +
                       " does not: the directive loses its '#'");
            return;
        }
        if (value.size() < 2 || value[0] != '#' || !std::isalpha(static_cast<unsigned char>(value[1]))) return;
        const english_word* word = find_english_word(value);
        // Besides the standard's: the extensions of GCC, Clang and MSVC.
        static constexpr std::string_view extensions[] = {"#include_next", "#import", "#ident", "#sccs",
                                                          "#assert", "#unassert"};
        if ((word && (word->kinds & directive)) ||
            std::find(std::begin(extensions), std::end(extensions), value) != std::end(extensions))
            return;
        report(rule.line + 1, severity::warning,
               "the value " + in_quotes(rule.value) + " is not a directive of C23 or C++23, nor one that compilers add");
    }

    // Whether the key is one word as the scanner reads words; if not, says
    // where the scanner splits it.
    bool check_one_word(const pack_rule& rule) {
        const std::u16string& key = rule.key;
        const std::string where = "the key " + in_quotes(key) + " is not one word: ";
        if (!begins_word(key[0], classes_)) {
            report(rule.line, severity::error,
                   where + "the scanner begins no word with " + describe_unit(key, 0) + ", so this rule never applies");
            return false;
        }
        for (std::size_t i = 1; i < key.size(); ++i) {
            if (goes_on_word(key[i], classes_)) continue;
            report(rule.line, severity::error,
                   where + "the scanner ends the word " + in_quotes(key.substr(0, i)) + " at " + describe_unit(key, i) +
                       ", so this rule never applies");
            return false;
        }
        return true;
    }

    // The rule that translates into `value` and applies, or null.
    const pack_rule* rule_for(std::string_view value) const {
        for (const pack_rule& rule : pack_.rules) {
            const auto it = word_rules_.find(rule.key);
            if (it != word_rules_.end() && it->second == &rule && utf8_of(rule.value) == value) return &rule;
        }
        return nullptr;
    }

    // The compound assignments and_eq, or_eq and xor_eq assign. A pack that
    // builds all three with the word its not_eq uses for the comparison
    // (битИРавно beside неРавно) makes them read as comparisons. Seen where
    // the three share an ending (or a beginning) of two units or more that
    // ends (or begins) the key of not_eq too.
    void check_compound_assignments() {
        const pack_rule* compounds[] = {rule_for("and_eq"), rule_for("or_eq"), rule_for("xor_eq")};
        const pack_rule* inequality = rule_for("not_eq");
        if (!inequality || std::count(std::begin(compounds), std::end(compounds), nullptr)) return;
        std::u16string_view suffix = compounds[0]->key, prefix = compounds[0]->key;
        for (const pack_rule* rule : compounds) {
            const std::u16string_view key = rule->key;
            std::size_t s = 0;
            while (s < suffix.size() && s < key.size() && suffix[suffix.size() - 1 - s] == key[key.size() - 1 - s]) ++s;
            suffix = suffix.substr(suffix.size() - s);
            std::size_t p = 0;
            while (p < prefix.size() && p < key.size() && prefix[p] == key[p]) ++p;
            prefix = prefix.substr(0, p);
        }
        const std::u16string_view comparison = inequality->key;
        std::u16string_view shared;
        if (suffix.size() >= 2 && comparison.size() > suffix.size() && comparison.ends_with(suffix))
            shared = suffix;
        else if (prefix.size() >= 2 && comparison.size() > prefix.size() && comparison.starts_with(prefix))
            shared = prefix;
        if (shared.empty()) return;
        for (const pack_rule* rule : compounds)
            report(rule->line, severity::warning,
                   "the compound assignment " + in_quotes(rule->key) + " (" + utf8_of(rule->value) + ") says " +
                       in_quotes(shared) + ", as the comparison " + in_quotes(comparison) +
                       " (not_eq) does: it reads as a comparison, but it assigns; use the pack's word for assigning");
    }

    void check_coverage() {
        struct group {
            unsigned kind;
            unsigned unless;
            const char* name;
        };
        for (const group g : {group{c_keyword, 0, "C23 keywords"}, group{cpp_keyword, c_keyword, "C++23 keywords"},
                              group{directive, 0, "directives"}}) {
            std::string missing;
            std::size_t count = 0;
            for (const english_word& word : english_words()) {
                if (!(word.kinds & g.kind) || (word.kinds & g.unless) || translated_.count(word.spelling)) continue;
                if (count++) missing += ' ';
                missing += word.spelling;
            }
            if (count)
                report(0, severity::note,
                       "leaves " + std::to_string(count) + " " + g.name + " untranslated: " + missing);
        }
    }

    const pack_file& pack_;
    std::vector<diagnostic> diagnostics_;  // before classes_, which may report on line 2
    char_classes classes_;
    std::map<char16_t, const pack_rule*> char_rules_;
    std::map<std::u16string, const pack_rule*> word_rules_;  // the rule of each key that applies
    std::set<std::string_view> translated_;                    // English words a rule gives
};

}  // namespace

std::vector<diagnostic> check_pack(const pack_file& pack) {
    // The reverse and converted files have English or native values by
    // design, and keys that are no C: the checks of a pack do not apply.
    if (utf8_of(pack.title).starts_with("generated by xlatsrc-pack "))
        return {{1, severity::note, "made by xlatsrc-pack from a pack, which is the file to check"}};
    return pack_checker(pack).run();
}

std::string format_diagnostic(std::string_view file, const diagnostic& d) {
    const char* level = d.level == severity::error ? "error" : d.level == severity::warning ? "warning" : "note";
    std::string line = std::string(file);
    if (d.line) {
        line += ':';
        line += std::to_string(d.line);
    }
    return line + ": " + level + ": " + d.text;
}

}  // namespace xlatsrc
