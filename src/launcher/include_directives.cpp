#include "launcher/include_directives.hpp"

#include <array>

namespace xlatsrc {

namespace {

std::size_t skip_blanks(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

}  // namespace

std::vector<include_directive> find_includes(std::string_view text) {
    std::vector<include_directive> includes;
    std::size_t line = 0;
    while (line < text.size()) {
        const std::size_t next = text.find('\n', line);
        const std::string_view row = text.substr(line, next == std::string_view::npos ? next : next - line);
        line = next == std::string_view::npos ? text.size() : next + 1;
        std::size_t i = skip_blanks(row, 0);
        if (i == row.size() || row[i] != '#') continue;
        i = skip_blanks(row, i + 1);
        std::size_t name_end = i;
        while (name_end < row.size() && ((row[name_end] >= 'a' && row[name_end] <= 'z') || row[name_end] == '_'))
            ++name_end;
        const std::string_view directive = row.substr(i, name_end - i);
        if (directive != "include" && directive != "include_next" && directive != "import") continue;
        i = skip_blanks(row, name_end);
        if (i == row.size() || (row[i] != '"' && row[i] != '<')) continue;
        const char close = row[i] == '"' ? '"' : '>';
        const std::size_t end = row.find(close, i + 1);
        if (end == std::string_view::npos || end == i + 1) continue;
        includes.push_back({std::string(row.substr(i + 1, end - i - 1)), close == '"'});
    }
    return includes;
}

}  // namespace xlatsrc
