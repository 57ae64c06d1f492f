#include "launcher/header_names.hpp"

#include <string>

#include "launcher/include_directives.hpp"

namespace xlatsrc {

namespace {

// The units between '<' and '>' of the user's line, where it has them.
std::optional<std::pair<std::size_t, std::size_t>> angle_name(std::u16string_view input, std::size_t from,
                                                              std::size_t to) {
    const std::u16string_view line = input.substr(from, to - from);
    const std::size_t open = line.find(u'<');
    if (open == std::u16string_view::npos) return std::nullopt;
    const std::size_t close = line.find(u'>', open + 1);
    if (close == std::u16string_view::npos) return std::nullopt;
    return std::pair{from + open + 1, from + close};
}

}  // namespace

void keep_native_header_names(translated_file& file, const narrow_encoder& encoder,
                              const std::function<bool(std::string_view)>& is_users_header) {
    // Lines of the output are those of the input unless a rule's value
    // holds a line break; then the user's line is not known.
    if (file.input_lines.size() != file.output_lines.size()) return;
    const std::vector<include_directive> includes = find_includes(file.output);
    bool changed = false;
    // From the last, so that the places of those before stay as they are.
    for (auto include = includes.rbegin(); include != includes.rend(); ++include) {
        if (include->quoted) continue;
        const std::size_t line = include->line;
        const std::size_t line_end = line + 1 < file.input_lines.size() ? file.input_lines[line + 1] - 1
                                                                         : file.trace.input.size();
        const auto native = angle_name(file.trace.input, file.input_lines[line], line_end);
        if (!native) continue;
        std::string name;
        encoder.append(std::u16string_view(file.trace.input).substr(native->first, native->second - native->first),
                       name);
        if (name == include->name || !is_users_header(name)) continue;
        const std::size_t at = file.output_lines[line] + include->name_offset;
        const std::size_t end = at + include->name.size();
        file.output.replace(at, include->name.size(), name);
        // The words of the name are now as the user wrote them.
        for (traced_word& word : file.trace.words) {
            if (word.output_offset >= end) {
                word.output_offset = word.output_offset + name.size() - include->name.size();
            } else if (word.output_offset >= at && word.input_offset >= native->first) {
                std::string before;
                encoder.append(std::u16string_view(file.trace.input)
                                   .substr(native->first, word.input_offset - native->first),
                               before);
                std::string spelling;
                encoder.append(file.trace.spelling(word), spelling);
                word.output_offset = at + before.size();
                word.output_size = spelling.size();
            }
        }
        changed = true;
    }
    if (changed) file.output_lines = line_starts(file.output);
}

}  // namespace xlatsrc
