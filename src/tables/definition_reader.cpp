#include "tables/definition_reader.hpp"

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
                           char_table& chars, word_table& words) {
    std::u16string key;
    std::u16string value;
    while (!stream.at_end()) {
        read_wide_line(stream, key);
        if (key.empty()) continue;
        read_wide_line(stream, value);
        if (value.empty()) throw std::runtime_error("Invalid definition file");
        if (key.size() == 1)
            chars.push_back({key.front(), to_narrow(value, definition)});
        else
            words.push_back({key, to_narrow(value, definition)});
    }
}

}  // namespace xlatsrc
