#include "launcher/diagnostic_mapper.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>

#include "launcher/keywords.hpp"
#include "launcher/printed_path.hpp"
#include "platform/platform.hpp"
#include "text/decoder.hpp"

namespace xlatsrc {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_word_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The compilers' quotation marks, opening and closing, in the UTF-8 of their
// message catalogues and in ASCII.
struct quote_pair {
    std::string_view open, close;
};
constexpr std::array quote_pairs = {
    quote_pair{"\xE2\x80\x98", "\xE2\x80\x99"},  // ‘ ’
    quote_pair{"\xC2\xAB", "\xC2\xBB"},          // « »
    quote_pair{"\xE2\x80\x9E", "\xE2\x80\x9C"},  // „ “
    quote_pair{"\xE2\x80\x9C", "\xE2\x80\x9D"},  // “ ”
    quote_pair{"\xC2\xBB", "\xC2\xAB"},          // » «
    quote_pair{"\xE2\x80\x9D", "\xE2\x80\x9D"},  // ” ”
    quote_pair{"\xE2\x80\x9C", "\xE2\x80\x9C"},  // “ “
    quote_pair{"\xE3\x80\x8C", "\xE3\x80\x8D"},  // 「 」
    quote_pair{"[with ", "]"},  // a template's arguments, after its quoted name
    quote_pair{"'", "'"},
    quote_pair{"\"", "\""},
};

// The first bytes of the opening marks, and of any mark: other bytes are passed over at once.
constexpr std::array<bool, 256> opens_quote = [] {
    std::array<bool, 256> first{};
    for (const quote_pair& quotes : quote_pairs) first[static_cast<unsigned char>(quotes.open.front())] = true;
    return first;
}();
constexpr std::array<bool, 256> begins_mark = [] {
    std::array<bool, 256> first = opens_quote;
    for (const quote_pair& quotes : quote_pairs) first[static_cast<unsigned char>(quotes.close.front())] = true;
    return first;
}();

// The spaces that French quotation marks have inside: no-break and narrow no-break.
constexpr std::array<std::string_view, 2> no_break_spaces = {"\xC2\xA0", "\xE2\x80\xAF"};

bool is_letter(std::string_view text, std::size_t at) {
    const char c = at < text.size() ? text[at] : ' ';
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where a path printed by the compiler ends: at the punctuation that
// follows paths in diagnostics, or at a quotation mark.
std::size_t path_end(std::string_view text, std::size_t i) {
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':' || c == '"' || c == '\'' || c == '(' || c == ')' || c == ',' || c == ' ' || c == '\t' ||
            c == '<' || c == '>')
            return i;
        if (!begins_mark[static_cast<unsigned char>(c)]) continue;
        for (const quote_pair& quotes : quote_pairs)
            if (quotes.open != "[with " &&
                (text.substr(i).starts_with(quotes.open) || text.substr(i).starts_with(quotes.close)))
                return i;
    }
    return i;
}

// Longer than any path the system opens: a line of spaces after the
// mirror's root is not looked up on the file system piece by piece.
constexpr std::size_t max_path_length = 4096;

// The number of digits at text[i], and their value.
std::pair<std::size_t, std::size_t> number_at(std::string_view text, std::size_t i) {
    std::size_t end = i, value = 0;
    while (end < text.size() && is_digit(text[end])) ++end;
    std::from_chars(text.data() + i, text.data() + end, value);
    return {end - i, value};
}

// Display columns of the bytes of a quoted line, as decoded in `enc`.
std::size_t display_columns(std::string_view bytes, const encoding& enc, const narrow_encoder& encoder) {
    return advance_columns(decode_leniently(enc, bytes), 0, column_rules{}, encoder);
}

// The byte of `bytes` at which display column `column` begins (the end when
// the line is shorter; then one byte per further column).
std::size_t byte_of_column(std::string_view bytes, std::size_t column, const encoding& enc,
                           const narrow_encoder& encoder) {
    std::size_t byte = 0;
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = start + bytes.size();
    char16_t out[2];
    std::size_t at = 0;
    while (byte < bytes.size() && at < column) {
        const decode_step step = decode_character(enc, start + byte, end, out);
        const std::size_t size = step.kind == decode_step::done ? step.bytes : 1;
        at = step.kind == decode_step::done ? advance_columns({out, step.units}, at, column_rules{}, encoder) : at + 1;
        byte += size;
    }
    return at < column ? byte + (column - at) : byte;
}

// Whether `plain` begins with a location, "path:line:", perhaps after the
// words that introduce an including file.
bool starts_with_location(std::string_view plain) {
    for (const std::string_view lead : {"In file included from ", "                 from "})
        if (plain.starts_with(lead)) plain.remove_prefix(lead.size());
    const std::size_t colon = plain.find(':');
    if (colon == 0 || colon == std::string_view::npos || plain.substr(0, colon).find(' ') != std::string_view::npos)
        return false;
    std::size_t digits = colon + 1;
    while (digits < plain.size() && is_digit(plain[digits])) ++digits;
    return digits > colon + 1 && digits < plain.size() && plain[digits] == ':';
}

// Whether only underscores stand between two words of the user's text, which
// then are parts of one identifier; between words, the translation has the
// user's units as they are.
bool joined_by_underscores(std::u16string_view input, const traced_word& word, const traced_word& next) {
    const std::size_t end = word.input_offset + word.input_size;
    if (next.input_offset <= end || next.output_offset != word.output_offset + word.output_size + (next.input_offset - end))
        return false;
    return input.substr(end, next.input_offset - end).find_first_not_of(u'_') == std::u16string_view::npos;
}

// `word` with the underscores that the user wrote before it, after `previous`.
traced_word with_underscores(const translated_file& file, traced_word word, const traced_word* previous) {
    const std::size_t floor = previous == nullptr ? 0 : previous->input_offset + previous->input_size;
    while (word.input_offset > floor && word.output_offset > 0 && file.trace.input[word.input_offset - 1] == u'_' &&
           file.output[word.output_offset - 1] == '_') {
        --word.input_offset, --word.output_offset;
        ++word.input_size, ++word.output_size;
    }
    return word;
}

// Whether `line` is the one the translation has past the user's last line:
// the scanner's closing space after the file's last newline, where a
// compiler reports the end of the input.
bool is_past_end(const translated_file& file, std::size_t line) {
    return line > 1 && line == file.input_lines.size() && line == file.output_lines.size() &&
           file.input_lines.back() == file.trace.input.size() && file.output_lines.back() < file.output.size();
}

// A gutter ("    7 | ") with the line number in it right-aligned as `number`.
std::string renumbered(std::string gutter, std::size_t number) {
    const std::size_t begin = gutter.find_first_of("0123456789");
    if (begin == std::string::npos) return gutter;
    const std::size_t end = std::min(gutter.find_first_not_of("0123456789", begin), gutter.size());
    std::string shown = std::to_string(number);
    if (shown.size() < end - begin) shown.insert(0, end - begin - shown.size(), ' ');
    return gutter.replace(begin, end - begin, shown);
}

// Whether `line` is the user's last and ends without a newline: there the
// translation has the scanner's closing space after the user's text.
bool ends_without_newline(const translated_file& file, std::size_t line) {
    return line == file.input_lines.size() && file.input_lines.back() < file.trace.input.size();
}

bool is_reset(std::string_view escape) { return escape == "\x1b[m" || escape == "\x1b[0m"; }

}  // namespace

// A line of the compiler's output as plain text and the colour escapes
// that were in it, each at its place in the plain text.
class diagnostic_mapper::styled_line {
public:
    explicit styled_line(std::string_view line) {
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
                end = std::min(end + 1, line.size());
                const std::string_view escape = line.substr(i, end - i);
                // An erase-line after a colour belongs with that colour.
                const bool closing = is_reset(escape) || (escape == "\x1b[K" && !escapes.empty() &&
                                                          escapes.back().at == plain.size() && escapes.back().closing);
                escapes.push_back({plain.size(), std::string(escape), closing});
                i = end;
            } else {
                plain += line[i++];
            }
        }
    }

    struct escape {
        std::size_t at;
        std::string text;
        bool closing;  // ends a coloured range rather than starting one
    };
    std::string plain;
    std::vector<escape> escapes;

    // The line with `edits` (sorted, apart) made to the plain text, each
    // escape kept at its place: at an edit's start before the new text,
    // inside or at its end after it.
    std::string edited(const std::vector<edit>& edits) const {
        std::string out;
        std::size_t e = 0, i = 0;
        const auto escapes_until = [&](std::size_t at) {
            while (e < escapes.size() && escapes[e].at <= at) out += escapes[e++].text;
        };
        for (const edit& change : edits) {
            for (; i < change.begin; ++i) {
                escapes_until(i);
                out += plain[i];
            }
            escapes_until(change.begin);
            out += change.text;
            if (change.end > change.begin) escapes_until(change.end - 1);
            i = change.end;
        }
        for (; i <= plain.size(); ++i) {
            escapes_until(i);
            if (i < plain.size()) out += plain[i];
        }
        return out;
    }

    // A new plain text for the line, each escape moved to `place(at, closing)`.
    template <class Place>
    std::string rebuilt(const std::string& text, Place place) const {
        std::vector<std::pair<std::size_t, std::string>> moved;
        for (const escape& e : escapes) moved.emplace_back(std::min(place(e.at, e.closing), text.size()), e.text);
        std::stable_sort(moved.begin(), moved.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        std::size_t i = 0;
        for (const auto& [at, escape_text] : moved) {
            out.append(text, i, at - i);
            out += escape_text;
            i = at;
        }
        out.append(text, i, std::string::npos);
        return out;
    }
};

diagnostic_mapper::diagnostic_mapper(const mirror_tree& mirror, const definition& definition,
                                     const diagnostic_style& style)
    : mirror_(mirror), definition_(definition), style_(style) {
    // Every word the translation changed, and where the user wrote a word
    // as the translation has it, so that a diagnostic about that word is
    // not given another's spelling. An identifier whose words the scanner
    // translated apart (`größe_x`, words joined by underscores) is one word
    // too, as the compiler names it whole.
    for (const auto& [key, file] : mirror.files()) {
        const std::vector<traced_word>& words = file->trace.words;
        for (std::size_t first = 0; first < words.size();) {
            std::size_t last = first;
            while (last + 1 < words.size() && joined_by_underscores(file->trace.input, words[last], words[last + 1]))
                ++last;
            for (std::size_t i = first; i <= last; ++i) add_spelling(*file, words[i], words[i]);
            const traced_word whole_first = with_underscores(*file, words[first], first == 0 ? nullptr : &words[first - 1]);
            if (last > first || whole_first.input_offset != words[first].input_offset)
                add_spelling(*file, whole_first, words[last]);
            first = last + 1;
        }
    }
    definition.rules().for_each_word([&](std::u16string_view key, const std::string& value) {
        if (!key.starts_with(u'#')) pack_words_.emplace(value, key);
    });
    // Words the user never wrote otherwise are no words of theirs.
    std::erase_if(spellings_, [](const auto& entry) {
        return std::all_of(entry.second.begin(), entry.second.end(),
                           [](const spelling& s) { return s.native.empty(); });
    });
}

void diagnostic_mapper::add_spelling(const translated_file& file, const traced_word& first, const traced_word& last) {
    const std::size_t input_end = last.input_offset + last.input_size;
    const std::size_t output_end = last.output_offset + last.output_size;
    std::string native;
    definition_.encoder_of(*file.enc)
        .append(std::u16string_view(file.trace.input).substr(first.input_offset, input_end - first.input_offset), native);
    std::string translated = file.output.substr(first.output_offset, output_end - first.output_offset);
    if (native == translated) native.clear();
    const auto line = static_cast<std::size_t>(
        std::upper_bound(file.input_lines.begin(), file.input_lines.end(), first.input_offset) -
        file.input_lines.begin());
    spellings_[std::move(translated)].push_back({&file, line, first.input_offset - file.input_lines[line - 1],
                                                 input_end - first.input_offset, std::move(native)});
}

const line_map& diagnostic_mapper::map_of(const translated_file& file, std::size_t line, columns_kind kind) {
    const auto key = std::make_tuple(&file, line, kind);
    auto found = maps_.find(key);
    if (found == maps_.end()) {
        column_rules rules = style_.columns;
        if (kind == columns_kind::display) rules.bytes = false;
        if (kind == columns_kind::bytes) rules.bytes = true;
        if (kind == columns_kind::code_points) rules = {false, rules.tab_stop, true};
        found = maps_.emplace(key, line_map(file, line, definition_, rules)).first;
    }
    return found->second;
}

diagnostic_mapper::place diagnostic_mapper::user_place(const translated_file& file, std::size_t line,
                                                      std::size_t column, columns_kind kind, bool range_end) {
    const bool past_end = is_past_end(file, line);
    if (past_end) --line;
    const line_map& map = map_of(file, line, kind);
    if (past_end || (ends_without_newline(file, line) && column > map.translated_end())) column = map.translated_end();
    return {line, map.user_column(column, range_end), map.user_unit(column)};
}

std::string diagnostic_mapper::suggested_spelling(std::string_view word) const {
    if (std::string native = native_spelling(word); !native.empty()) return native;
    const auto found = pack_words_.find(word);
    if (found == pack_words_.end()) return {};
    std::string native;
    const encoding& enc = current_.file != nullptr ? *current_.file->enc : definition_.output_encoding();
    definition_.encoder_of(enc).append(found->second, native);
    return native == word ? std::string() : native;
}

std::string diagnostic_mapper::native_spelling(std::string_view word, bool anywhere) const {
    const auto found = spellings_.find(word);
    if (found == spellings_.end()) return {};
    const std::vector<spelling>& choices = found->second;
    // On the diagnostic's line, the user's word nearest its column (the word
    // it points at): the user's own spelling, which may be the translation's.
    const spelling* nearest = nullptr;
    std::size_t distance = 0;
    for (const spelling& choice : choices) {
        if (choice.file != current_.file || choice.line != current_.line) continue;
        const std::size_t end = choice.unit + choice.size;
        const std::size_t away = current_.unit < choice.unit ? choice.unit - current_.unit
                                 : current_.unit >= end     ? current_.unit - end + 1
                                                            : 0;
        if (nearest == nullptr || away < distance) {
            nearest = &choice;
            distance = away;
        }
    }
    if (nearest != nullptr) return nearest->native;
    if (!anywhere) return {};
    // Else the user's word in the diagnostic's file, else anywhere.
    for (const spelling& choice : choices)
        if (choice.file == current_.file && !choice.native.empty()) return choice.native;
    for (const spelling& choice : choices)
        if (!choice.native.empty()) return choice.native;
    return {};
}

void diagnostic_mapper::map_locations(const std::string& plain, std::vector<edit>& edits, location& first) {
    const std::string& root = mirror_.root();
    for (std::size_t at = find_printed(plain, root, 0, native_path_style); at != std::string::npos;
         at = find_printed(plain, root, at + 1, native_path_style)) {
        if (!edits.empty() && at < edits.back().end) continue;
        // A path goes on past a space where the longer path is in the mirror.
        std::size_t end = path_end(plain, at + root.size());
        while (end < plain.size() && plain[end] == ' ') {
            const std::size_t longer = path_end(plain, end + 1);
            if (longer - at > max_path_length) break;
            std::error_code error;
            if (!std::filesystem::exists(platform::filesystem_path(plain.substr(at, longer - at)), error)) break;
            end = longer;
        }
        const std::string printed = held_spelling(std::string_view(plain).substr(at, end - at), root, native_path_style);
        const auto user = mirror_.user_path(printed);
        if (!user) continue;
        edit change{at, end, *user};
        const translated_file* file = mirror_.find(printed);
        std::size_t i = end;
        // "path:7:2" and, from Clang's other forms, "path +7:2" (vi) and "path(7,2)" (msvc).
        struct location_form {
            std::string_view before_line, before_column, after;
        };
        static constexpr location_form forms[] = {{":", ":", ""}, {" +", ":", ""}, {"(", ",", ")"}};
        const location_form* form = nullptr;
        for (const location_form& candidate : forms)
            if (plain.compare(i, candidate.before_line.size(), candidate.before_line) == 0 &&
                i + candidate.before_line.size() < plain.size() && is_digit(plain[i + candidate.before_line.size()]))
                form = &candidate;
        if (file != nullptr && form != nullptr) {
            const auto [line_digits, printed_line] = number_at(plain, i + form->before_line.size());
            i += form->before_line.size() + line_digits;
            const bool past_end = is_past_end(*file, printed_line);
            const std::size_t line = past_end ? printed_line - 1 : printed_line;
            std::string text = change.text + std::string(form->before_line) + std::to_string(line);
            const bool first_location = first.file == nullptr;
            location found{file, line, 0, past_end, {}};
            if (plain.compare(i, form->before_column.size(), form->before_column) == 0) {
                const auto [column_digits, printed_column] = number_at(plain, i + form->before_column.size());
                if (column_digits > 0 && printed_column >= style_.column_origin) {
                    const place user =
                        user_place(*file, printed_line, printed_column - style_.column_origin, columns_kind::located, false);
                    found.unit = user.unit;
                    text += std::string(form->before_column) + std::to_string(user.column + style_.column_origin);
                    i += form->before_column.size() + column_digits;
                }
            }
            if (plain.compare(i, form->after.size(), form->after) == 0) {
                i += form->after.size();
                change.text = text + std::string(form->after);
                change.end = i;
                found.shown = change.text;
                if (first_location) first = found;
            }
        }
        // Clang's source ranges after a location ("{3:9-3:16}"), and those of
        // a parseable fix-it after its quoted path ("fix-it:"PATH":{2:11-2:11}").
        if (file != nullptr && change.end == end && plain.compare(end, 3, "\":{") == 0) {
            change.text += "\":";
            change.end = map_ranges(plain, end + 2, *file, change.text);
        } else if (file != nullptr && change.end > end && plain.compare(change.end, 2, ":{") == 0) {
            change.text += ':';
            change.end = map_ranges(plain, change.end + 1, *file, change.text);
        }
        edits.push_back(std::move(change));
        at = edits.back().end - 1;
    }
}

std::size_t diagnostic_mapper::map_ranges(std::string_view plain, std::size_t i, const translated_file& file,
                                          std::string& text) {
    const auto point = [&](std::size_t at, bool range_end, std::string& out) -> std::size_t {
        const auto [line_digits, printed_line] = number_at(plain, at);
        if (line_digits == 0 || at + line_digits >= plain.size() || plain[at + line_digits] != ':') return 0;
        const auto [column_digits, column] = number_at(plain, at + line_digits + 1);
        if (column_digits == 0 || column < style_.column_origin) return 0;
        const place user = user_place(file, printed_line, column - style_.column_origin, columns_kind::located, range_end);
        out += std::to_string(user.line) + ':' + std::to_string(user.column + style_.column_origin);
        return line_digits + 1 + column_digits;
    };
    while (i < plain.size() && plain[i] == '{') {
        std::string range = "{";
        const std::size_t begin = point(i + 1, false, range);
        if (begin == 0 || plain.compare(i + 1 + begin, 1, "-") != 0) break;
        range += '-';
        const std::size_t end = point(i + 2 + begin, true, range);
        const std::size_t close = i + 2 + begin + end;
        if (end == 0 || close >= plain.size() || plain[close] != '}') break;
        text += range + '}';
        i = close + 1;
    }
    return i;
}

void diagnostic_mapper::map_quoted_words(const std::string& plain, std::vector<edit>& edits) const {
    std::vector<edit> words;
    std::size_t next_location = 0;
    // The next closing mark of each pair from where it was last looked for:
    // each part of the line is searched once per pair, however many marks
    // open nothing (a line of 40,000 took seconds when each searched to its end).
    std::array<std::size_t, quote_pairs.size()> closes{};
    std::array<bool, quote_pairs.size()> looked{};
    const auto close_after = [&](std::size_t pair, std::size_t begin) {
        if (!looked[pair] || (closes[pair] != std::string::npos && closes[pair] < begin)) {
            closes[pair] = plain.find(quote_pairs[pair].close, begin);
            looked[pair] = true;
        }
        return closes[pair];
    };
    for (std::size_t i = 0; i < plain.size();) {
        while (next_location < edits.size() && edits[next_location].end <= i) ++next_location;
        if (next_location < edits.size() && edits[next_location].begin <= i) {
            i = edits[next_location].end;
            continue;
        }
        if (!opens_quote[static_cast<unsigned char>(plain[i])]) {
            ++i;
            continue;
        }
        // Of the pairs that open here, the one that closes first: catalogues
        // close with marks that open elsewhere (“…“, »…«).
        const quote_pair* quotes = nullptr;
        std::size_t end = std::string::npos;
        for (std::size_t pair = 0; pair < quote_pairs.size(); ++pair) {
            const std::string_view open = quote_pairs[pair].open;
            if (!std::string_view(plain).substr(i).starts_with(open)) continue;
            // An apostrophe inside a word (it's, don't) opens no quotation.
            if (open == "'" && i > 0 && is_letter(plain, i - 1) && is_letter(plain, i + 1)) continue;
            const std::size_t close = close_after(pair, i + open.size());
            if (quotes == nullptr || close < end) {
                quotes = &quote_pairs[pair];
                end = close;
            }
        }
        if (quotes == nullptr) {
            ++i;
            continue;
        }
        std::size_t begin = i + quotes->open.size();
        if (end == std::string::npos) {
            i = begin;  // a mark that closes nothing
            continue;
        }
        const std::size_t closing = end;
        // French quotes set the word off with no-break spaces.
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            for (const std::string_view space : no_break_spaces) {
                if (std::string_view(plain).substr(begin, end - begin).starts_with(space)) {
                    begin += space.size();
                    trimmed = true;
                }
                if (std::string_view(plain).substr(begin, end - begin).ends_with(space)) {
                    end -= space.size();
                    trimmed = true;
                }
            }
        }
        // A path inside the quotes is mapped as a path, and its words are no words of the program.
        const auto location_at = [&](std::size_t at) -> const edit* {
            for (std::size_t e = next_location; e < edits.size() && edits[e].begin < end; ++e)
                if (at >= edits[e].begin && at < edits[e].end) return &edits[e];
            return nullptr;
        };
        bool holds_location = false;
        for (std::size_t e = next_location; e < edits.size() && edits[e].begin < end; ++e)
            holds_location = holds_location || edits[e].end > begin;
        const std::string_view quoted = std::string_view(plain).substr(begin, end - begin);
        // A word the compiler suggests may be one the user never wrote; a
        // keyword alone at a place in the user's file names a type or a
        // token there, the user's only where the user wrote it on that line.
        // (In the compiler's headers the types are named in the user's words.)
        const bool suggested = std::string_view(plain).substr(0, i).ends_with("did you mean ");
        const bool keyword = current_.file != nullptr && is_language_keyword(quoted);
        std::string whole;
        if (!holds_location)
            whole = suggested ? suggested_spelling(quoted) : native_spelling(quoted, !keyword);
        if (!whole.empty()) {
            words.push_back({begin, end, std::move(whole)});
        } else if (!keyword) {
            for (std::size_t w = begin; w < end;) {
                if (const edit* location = location_at(w)) {
                    w = location->end;
                    continue;
                }
                if (!is_word_byte(plain[w]) && plain[w] != '#') {
                    ++w;
                    continue;
                }
                std::size_t word_end = w + 1;
                while (word_end < end && is_word_byte(plain[word_end]) && location_at(word_end) == nullptr) ++word_end;
                std::string native = native_spelling(std::string_view(plain).substr(w, word_end - w));
                if (!native.empty()) words.push_back({w, word_end, std::move(native)});
                w = word_end;
            }
        }
        i = closing + quotes->close.size();
    }
    edits.insert(edits.end(), words.begin(), words.end());
    std::sort(edits.begin(), edits.end(), [](const edit& a, const edit& b) { return a.begin < b.begin; });
}

std::string diagnostic_mapper::map_words(const std::string& text) {
    std::vector<edit> edits;
    location first;
    const location current = current_;
    map_locations(text, edits, first);
    current_ = current;
    map_quoted_words(text, edits);
    return styled_line(text).edited(edits);
}

void diagnostic_mapper::note_on(const location& place) {
    if (notes_ == nullptr || place.shown.empty() || place.past_end) return;
    const std::optional<pupil_note> note = notes_->note_at(*place.file, place.line, place.unit);
    if (!note || !noted_.emplace(place.file, place.line, note->word).second) return;
    pending_notes_ += place.shown + ": note: ";
    definition_.encoder_of(*place.file->enc).append(decode_leniently(utf8_encoding(), note->text), pending_notes_);
    pending_notes_ += '\n';
}

std::string diagnostic_mapper::map_prose(styled_line& line) {
    // The notes of the diagnostic before, after its quoted lines.
    std::string notes = std::exchange(pending_notes_, {});
    std::vector<edit> edits;
    location first;
    map_locations(line.plain, edits, first);
    // The source lines quoted after a diagnostic in a file of the system's
    // are that file's, and stay as they are.
    if (first.file != nullptr || starts_with_location(line.plain)) current_ = first;
    map_quoted_words(line.plain, edits);
    if (first.file != nullptr) {
        expect_ = expect::quote;
        note_on(first);
    }
    return notes + line.edited(edits);
}

std::size_t diagnostic_mapper::quoted_user_column(const line_map& map, std::size_t column, bool range_end) const {
    if (end_column_ != std::string::npos) return end_column_ + (column > 0 ? column - 1 : 0);
    if (window_) {
        // Columns of a window count from its "...", the user's as the translation's.
        const std::size_t inside = column > window_->shown ? column - window_->shown : 0;
        const std::size_t user = map.user_column(window_->translated + inside, range_end);
        return window_->shown + (user > window_->user ? user - window_->user : 0);
    }
    // A label's text that starts inside an escape keeps its place in the
    // user's escape, which is the same.
    const std::size_t inside = range_end ? 0 : shown_escapes_.offset_inside(column);
    const std::size_t raw = std::min(shown_escapes_.raw_column(column), last_column_);
    return user_escapes_.shown_column(map.user_column(raw, range_end), range_end) + inside;
}

std::optional<std::string> diagnostic_mapper::map_window(std::string_view translated, const line_map& map,
                                                         std::size_t number) {
    // Clang's window on a line longer than -fmessage-length: "...part...".
    const std::size_t dots = translated.find("...");
    if (dots == std::string_view::npos || translated.find_first_not_of(' ') != dots) return std::nullopt;
    const std::size_t shown = dots + 3;
    std::string_view body = translated.substr(shown);
    const bool cut_end = body.ends_with("...");
    if (cut_end) body.remove_suffix(3);
    const translated_file& file = *current_.file;
    const std::size_t begin = file.output_lines[number - 1];
    const std::size_t end = number < file.output_lines.size() ? file.output_lines[number] - 1 : file.output.size();
    const encoding& output = definition_.output_encoding();
    std::string whole;
    definition_.output_encoder().append(
        expand_tabs(decode_leniently(output, std::string_view(file.output).substr(begin, end - begin)),
                    style_.columns.tab_stop),
        whole);
    const std::size_t at = whole.find(body);
    if (body.empty() || at == std::string::npos) return std::nullopt;
    const std::size_t start = display_columns(std::string_view(whole).substr(0, at), output, definition_.output_encoder());
    const std::size_t stop = start + display_columns(body, output, definition_.output_encoder());
    const std::size_t user_start = map.user_column(start), user_stop = map.user_column(stop, true);
    const encoding& user_encoding = *file.enc;
    const narrow_encoder& user_encoder = definition_.encoder_of(user_encoding);
    const std::string& user_line = map.quoted_user_line();
    const std::size_t from = byte_of_column(user_line, user_start, user_encoding, user_encoder);
    const std::size_t to = std::min(user_line.size(), byte_of_column(user_line, user_stop, user_encoding, user_encoder));
    window_ = window{display_columns(translated.substr(0, shown), output, definition_.output_encoder()), start,
                     user_start};
    return std::string(translated.substr(0, shown)) + user_line.substr(from, to > from ? to - from : 0) +
           (cut_end ? "..." : "");
}

std::string diagnostic_mapper::map_quote(styled_line& line, std::size_t content, std::size_t number) {
    shown_escapes_ = {};
    user_escapes_ = {};
    // The end of the input quotes the user's last line, its markers after its end.
    end_column_ = std::string::npos;
    std::string gutter = line.plain.substr(0, content);
    if (is_past_end(*current_.file, number)) {
        --number;
        end_column_ = map_of(*current_.file, number, columns_kind::display).user_end();
        gutter = renumbered(gutter, number);
    }
    quote_line_ = number;
    window_.reset();
    const line_map& map = map_of(*current_.file, number, columns_kind::display);
    if (!map.valid()) return line.edited({});
    last_column_ = ends_without_newline(*current_.file, number) ? map.translated_end() : std::string::npos;
    const std::string_view translated = std::string_view(line.plain).substr(content);
    if (std::optional<std::string> window = map_window(translated, map, number)) {
        const std::string text = gutter + *window;
        return line.rebuilt(text, [&](std::size_t at, bool) { return at <= content ? at : text.size(); });
    }
    // What the compiler escaped stays escaped: a control character or a
    // right-to-left override of the user's is never put back raw.
    const encoding& user_encoding = *current_.file->enc;
    shown_escapes_ = quoted_escapes::of_shown(translated, definition_.output_encoding());
    const std::string user_line = shown_escapes_.escaped(map.quoted_user_line(), user_encoding,
                                                         definition_.encoder_of(user_encoding), user_escapes_);
    const std::string text = gutter + user_line;
    return line.rebuilt(text, [&](std::size_t at, bool closing) {
        if (at <= content) return at;
        const std::size_t column =
            display_columns(translated.substr(0, at - content), definition_.output_encoding(),
                            definition_.output_encoder());
        return content + byte_of_column(user_line, quoted_user_column(map, column, closing), user_encoding,
                                        definition_.encoder_of(user_encoding));
    });
}

std::string diagnostic_mapper::map_markers(styled_line& line, std::size_t content) {
    if (current_.file == nullptr || quote_line_ == 0) return line.edited({});
    const line_map& map = map_of(*current_.file, quote_line_, columns_kind::display);
    if (!map.valid()) return line.edited({});
    const std::string& plain = line.plain;
    std::string text = plain.substr(0, content);
    const encoding& user_encoding = *current_.file->enc;
    const narrow_encoder& user_encoder = definition_.encoder_of(user_encoding);
    // Labels hold the user's words, which may be wider in bytes than in columns.
    const auto columns_of_text = [&] { return display_columns(text, user_encoding, user_encoder); };
    const auto place = [&](std::size_t at) {
        const std::size_t now = columns_of_text();
        if (now < at) text.append(at - now, ' ');
        return std::max(at, now);
    };
    for (std::size_t i = content; i < plain.size();) {
        const char c = plain[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (c == '^' || c == '~' || c == '-' || c == '+') {
            // One range of underline, its caret (if any) where the caret maps to.
            std::size_t caret = std::string::npos;
            char fill = c == '^' ? '~' : c;
            const auto is_marker = [](char m) { return m == '^' || m == '~' || m == '-' || m == '+'; };
            for (end = i; end < plain.size() && is_marker(plain[end]); ++end) {
                if (plain[end] != '^') fill = plain[end];
                else if (caret == std::string::npos) caret = end;
            }
            const std::size_t from = place(content + quoted_user_column(map, i - content)) - content;
            // A caret alone marks a point, not the word it stands on.
            const bool point = end - i == 1 && caret != std::string::npos;
            const std::size_t to = point ? from + 1 : std::max(from + 1, quoted_user_column(map, end - content, true));
            std::string range(to - from, fill);
            if (caret != std::string::npos) {
                const std::size_t caret_column = quoted_user_column(map, caret - content);
                range[caret_column >= from && caret_column < to ? caret_column - from : 0] = '^';
            }
            text += range;
        } else {
            // Fix-it text, the replacement the compiler suggests, or a range's
            // label (a type, "const char*"), up to the next gap: in the user's words.
            while (end < plain.size() && plain[end] != '|' && plain.compare(end, 2, "  ") != 0) ++end;
            while (end > i + 1 && plain[end - 1] == ' ') --end;
            std::string suggestion = plain.substr(i, end - i);
            if (std::string native = suggested_spelling(suggestion); !native.empty()) {
                suggestion = native;
            } else {
                std::vector<edit> words;
                for (std::size_t w = 0; w < suggestion.size();) {
                    std::size_t word_end = w;
                    while (word_end < suggestion.size() && is_word_byte(suggestion[word_end])) ++word_end;
                    if (word_end == w) {
                        ++w;
                        continue;
                    }
                    if (std::string word = native_spelling(std::string_view(suggestion).substr(w, word_end - w));
                        !word.empty())
                        words.push_back({w, word_end, std::move(word)});
                    w = word_end;
                }
                // The suggestion is plain text already: read again as a
                // styled line, bytes that were left of a colour code would
                // form another and move every place after them.
                std::string mapped;
                std::size_t at = 0;
                for (const edit& word : words) {
                    mapped.append(suggestion, at, word.begin - at);
                    mapped += word.text;
                    at = word.end;
                }
                suggestion = mapped.append(suggestion, at);
            }
            place(content + quoted_user_column(map, i - content));
            text += suggestion;
        }
        i = end;
    }
    return line.rebuilt(text, [&](std::size_t at, bool closing) {
        if (at <= content) return at;
        return byte_of_column(text, content + quoted_user_column(map, at - content, closing), user_encoding,
                              user_encoder);
    });
}

std::string diagnostic_mapper::map_line(std::string_view raw, std::string_view next_raw) {
    if (std::optional<std::string> json = map_json(raw)) return *json;
    styled_line line(raw);
    const std::string& plain = line.plain;
    const expect state = expect_;
    expect_ = expect::prose;
    if (current_.file == nullptr) return map_prose(line);
    {
        // "  12 | text" quotes line 12 of the current file; "     | ^~~" marks
        // it (GCC's gutter, and Clang's from Clang 17 on).
        std::size_t i = 0;
        while (i < plain.size() && plain[i] == ' ') ++i;
        const auto [digits, number] = number_at(plain, i);
        const std::size_t bar = i + digits;
        if (digits > 0 && plain.compare(bar, 2, " |") == 0) {
            gutter_ = bar + 1;
            return map_quote(line, std::min(plain.size(), bar + 3), number);
        }
        // The bar where the quoted line had it; a label's bar under a word is no gutter.
        if (digits == 0 && i > 0 && bar == gutter_ && plain[bar] == '|')
            return map_markers(line, std::min(plain.size(), bar + 2));
    }
    // Without that gutter (Clang's form, GCC's without line numbers) the
    // quoted line follows its location, the markers follow it, and lines of
    // fix-its may follow them. GCC sets them off by one space.
    const std::size_t content = style_.family == compiler_family::gcc ? 1 : 0;
    const auto is_markers = [content](std::string_view text) {
        const std::string marks = styled_line(text).plain;
        return marks.size() > content && marks.find_first_not_of(" ^~") == std::string::npos &&
               marks.find_first_of("^~") != std::string::npos;
    };
    if (state == expect::quote && is_markers(next_raw)) {
        expect_ = expect::markers;
        return map_quote(line, std::min(content, plain.size()), current_.line + (current_.past_end ? 1 : 0));
    }
    // A range over several lines quotes the next line after the fix-its.
    if (state == expect::fixits && is_markers(next_raw) && plain.find(mirror_.root()) == std::string::npos) {
        expect_ = expect::markers;
        return map_quote(line, std::min(content, plain.size()), quote_line_ + 1);
    }
    if (state == expect::markers || (state == expect::fixits && plain.starts_with(' ') &&
                                     plain.find(mirror_.root()) == std::string::npos)) {
        expect_ = expect::fixits;
        return map_markers(line, std::min(content, plain.size()));
    }
    return map_prose(line);
}

void diagnostic_mapper::map_waiting(std::string_view next, std::string& out) {
    if (!has_waiting_) return;
    out += map_line(waiting_, next);
    out += '\n';
    has_waiting_ = false;
}

void diagnostic_mapper::feed(std::string_view bytes, std::string& out) {
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, newline == std::string_view::npos ? bytes.size() : newline + 1);
        bytes.remove_prefix(piece.size());
        if (passing_) {
            out += piece;
            passing_ = !piece.ends_with('\n');
            continue;
        }
        reading_ += piece;
        const bool complete = reading_.ends_with('\n');
        if (reading_.size() - (complete ? 1 : 0) > longest_line) {
            // Too long to be a diagnostic worth mapping, and too long to hold.
            map_waiting(std::string_view(reading_).substr(0, longest_line), out);
            out += reading_;
            reading_.clear();
            passing_ = !complete;
            expect_ = expect::prose;
        } else if (complete) {
            reading_.pop_back();
            map_waiting(reading_, out);
            std::swap(waiting_, reading_);
            has_waiting_ = true;
            reading_.clear();
        }
    }
}

void diagnostic_mapper::finish(std::string& out) {
    map_waiting(reading_, out);
    if (!reading_.empty()) out += map_line(reading_, {});
    if (!pending_notes_.empty() && !out.empty() && !out.ends_with('\n')) out += '\n';
    out += std::exchange(pending_notes_, {});
    reading_.clear();
    passing_ = false;
}

std::string diagnostic_mapper::map(std::string_view text) {
    std::string out;
    feed(text, out);
    finish(out);
    return out;
}

}  // namespace xlatsrc
