#include "tables/definition_reader.hpp"

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "text/located_error.hpp"

namespace xlatsrc {

namespace {

bool is_ascii(std::u16string_view text) {
    for (const char16_t unit : text)
        if (unit >= 0x80) return false;
    return true;
}

// The rules of a pack turn native words (not ASCII) into C (ASCII), or the
// other way round in a reversed pack. A rule that goes the other way from
// the one before it is where a stray or a deleted line has shifted every
// pair after it by one line: the place to tell the user to look at.
class shift_watch {
public:
    void see(std::u16string_view key, std::u16string_view value, std::size_t key_line) {
        const bool to_ascii = !is_ascii(key) && is_ascii(value);
        const bool from_ascii = is_ascii(key) && !is_ascii(value);
        if (!to_ascii && !from_ascii) return;
        if (!direction_) direction_ = to_ascii;
        else if (*direction_ != to_ascii && !shifted_line_) shifted_line_ = key_line;
    }
    std::optional<std::size_t> shifted_line() const { return shifted_line_; }

private:
    std::optional<bool> direction_;  // true: native keys to ASCII values
    std::optional<std::size_t> shifted_line_;
};

[[noreturn]] void fail_missing_value(const definition_stream& stream, std::u16string_view key,
                                     std::u16string_view key_break, std::size_t key_line,
                                     const shift_watch& shift, const narrow_encoder& console) {
    std::vector<message_text> arguments{message_text::verbatim(to_narrow(key, console)),
                                        message_text::verbatim(std::to_string(key_line))};
    message_text detail;
    if (key_break == u"\r" && stream.line_break() == u"\r\n")
        detail = {to_translate("the key \"{1}\" on line {2} ends with CR CR LF, read as a line end and an empty "
                               "line: save the file with plain line ends"),
                  std::move(arguments)};
    else if (stream.at_end() && stream.line_break().empty())
        detail = {to_translate("the key \"{1}\" on line {2} has no value line before the end of the file: add "
                               "the value on the next line"),
                  std::move(arguments)};
    else
        detail = {to_translate("the key \"{1}\" on line {2} is followed by an empty line, where its value must "
                               "be: each rule is a key line and a value line"),
                  std::move(arguments)};
    if (const auto line = shift.shifted_line())
        detail = {to_translate("{1}; the pairs may be shifted by a stray or a missing line at or above line {2}"),
                  {std::move(detail), message_text::verbatim(std::to_string(*line))}};
    throw located_error("Invalid definition file", std::move(detail), stream.line_number(), 1);
}

}  // namespace

locale_info read_definition_header(definition_stream& stream, const narrow_encoder& startup,
                                   const locale_environment& environment) {
    std::u16string line;
    read_wide_line(stream, line);
    read_wide_line(stream, line);
    const std::string name = to_narrow(line, startup);
    try {
        return select_locale(name, environment);
    } catch (const std::runtime_error& failure) {
        throw located_error(failure.what(),
                            {to_translate("line 2 names the locale \"{1}\", which is not known; write for example "
                                          "ru_RU.UTF-8, Russian_Russia.1251, .1251 or C.UTF-8, or leave the line "
                                          "empty for the environment's locale"),
                             {message_text::verbatim(name)}},
                            2, 1);
    }
}

void read_definition_rules(definition_stream& stream, const narrow_encoder& definition,
                           char_table& chars, word_table& words, const narrow_encoder* console) try {
    // A rule takes two lines that are not empty. Room for the most rules
    // there can be, so that a large file is not copied as the tables grow;
    // room that is not used is never touched.
    const std::size_t most_rules = stream.filled_lines_left() / 2;
    chars.reserve(chars.size() + most_rules);
    words.reserve(words.size() + most_rules);
    shift_watch shift;
    while (!stream.at_end()) {
        const std::u16string_view key = stream.read_line();
        if (key.empty()) continue;
        const std::size_t key_line = stream.line_number();
        const std::u16string_view key_break = stream.line_break();
        const std::u16string_view value = stream.read_line();
        if (value.empty())
            fail_missing_value(stream, key, key_break, key_line, shift, console ? *console : definition);
        shift.see(key, value, key_line);
        if (key.size() == 1)
            chars.push_back({key.front(), to_narrow(value, definition)});
        else
            words.push_back({std::u16string(key), to_narrow(value, definition)});
    }
} catch (const std::bad_alloc&) {
    throw definition_read_error("its rules need more memory than is left");
}

}  // namespace xlatsrc
