/*
 * Finds header names by scanning text line by line, without evaluating conditionals, so names in a
 * branch that is switched off are found too. Both searches share one walk over the directives,
 * which hands each row to a callback, and one reader of names, which appends to the result and
 * returns the place after the name. Rows are views into the caller's text, but the names are
 * copies and outlive it.
 */
#include "launcher/include_directives.hpp"

namespace xlatsrc {

namespace {

std::size_t skip_blanks(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The header name at row[i] ("a.h" or <a.h>), added to `names`; the place
// after it, or `i` where there is none.
std::size_t read_header_name(std::string_view row, std::size_t i, std::size_t line,
                             std::vector<include_directive>& names) {
    if (i == row.size() || (row[i] != '"' && row[i] != '<')) return i;
    const char close = row[i] == '"' ? '"' : '>';
    const std::size_t end = row.find(close, i + 1);
    // An unclosed name, or an empty one such as <>, counts as none.
    if (end == std::string_view::npos || end == i + 1) return i;
    // The offset is past the opening mark: in `#include <a.h>` the '<' is at 9 and the offset is
    // 10.
    names.push_back({std::string(row.substr(i + 1, end - i - 1)), close == '"', line, i + 1});
    return end + 1;
}

// Calls visit(row, line, i) for each line of `text` that is a directive,
// `i` the place of its name.
template <class Visit>
void for_each_directive(std::string_view text, Visit visit) {
    std::size_t start = 0;
    for (std::size_t line = 0; start < text.size(); ++line) {
        const std::size_t next = text.find('\n', start);
        const std::string_view row = text.substr(start, next == std::string_view::npos ? next : next - start);
        start = next == std::string_view::npos ? text.size() : next + 1;
        const std::size_t i = skip_blanks(row, 0);
        // Blanks may stand on both sides of the '#': in `  # include` it is at 2 and the callback
        // gets 4.
        if (i < row.size() && row[i] == '#') visit(row, line, skip_blanks(row, i + 1));
    }
}

std::size_t name_end(std::string_view row, std::size_t i) {
    while (i < row.size() && is_name_char(row[i])) ++i;
    return i;
}

}  // namespace

std::vector<include_directive> find_includes(std::string_view text) {
    std::vector<include_directive> includes;
    for_each_directive(text, [&](std::string_view row, std::size_t line, std::size_t i) {
        const std::size_t end = name_end(row, i);
        const std::string_view directive = row.substr(i, end - i);
        if (directive != "include" && directive != "include_next" && directive != "import") return;
        // A macro's name after the directive starts with neither mark, so it adds nothing.
        read_header_name(row, skip_blanks(row, end), line, includes);
    });
    return includes;
}

std::vector<include_directive> find_possible_includes(std::string_view text) {
    std::vector<include_directive> names;
    for_each_directive(text, [&](std::string_view row, std::size_t line, std::size_t i) {
        std::size_t end = name_end(row, i);
        const std::string_view directive = row.substr(i, end - i);
        if (directive == "define") {
            // The macro's name, without parameters, then its whole value.
            end = name_end(row, skip_blanks(row, end));
            // A '(' right after the name makes a macro with parameters, which is passed over.
            if (end < row.size() && row[end] == '(') return;
            const std::size_t after = read_header_name(row, skip_blanks(row, end), line, names);
            // The name is already in the list, so it is taken back where more than blanks follows,
            // as in `#define A "a.h" B`. The first test keeps an earlier entry from being removed
            // when no name was read.
            if (after != skip_blanks(row, end) && skip_blanks(row, after) != row.size()) names.pop_back();
            return;
        }
        if (directive != "if" && directive != "elif" && directive != "ifdef") return;
        for (std::size_t at = row.find("__has_include", end); at != std::string_view::npos;
             at = row.find("__has_include", at + 1)) {
            // Going to the end of the identifier lets __has_include_next through as well.
            std::size_t open = skip_blanks(row, name_end(row, at));
            if (open < row.size() && row[open] == '(') read_header_name(row, skip_blanks(row, open + 1), line, names);
        }
    });
    return names;
}

}  // namespace xlatsrc
