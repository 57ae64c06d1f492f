#include "tables/definition_reader.hpp"

#include <new>
#include <stdexcept>

namespace xlatsrc {

locale_info read_definition_header(definition_stream& stream, const narrow_encoder& startup,
                                   const locale_environment& environment) {
    std::u16string line;
    read_wide_line(stream, line);
    read_wide_line(stream, line);
    return select_locale(to_narrow(line, startup), environment);
}

void read_definition_rules(definition_stream& stream, const narrow_encoder& definition,
                           char_table& chars, word_table& words) try {
    // A rule takes two lines that are not empty. Room for the most rules
    // there can be, so that a large file is not copied as the tables grow;
    // room that is not used is never touched.
    const std::size_t most_rules = stream.filled_lines_left() / 2;
    chars.reserve(chars.size() + most_rules);
    words.reserve(words.size() + most_rules);
    while (!stream.at_end()) {
        const std::u16string_view key = stream.read_line();
        if (key.empty()) continue;
        const std::u16string_view value = stream.read_line();
        if (value.empty()) throw std::runtime_error("Invalid definition file");
        if (key.size() == 1)
            chars.push_back({key.front(), to_narrow(value, definition)});
        else
            words.push_back({std::u16string(key), to_narrow(value, definition)});
    }
} catch (const std::bad_alloc&) {
    throw std::runtime_error("Cannot read file.");  // the file is more than memory holds
}

}  // namespace xlatsrc
