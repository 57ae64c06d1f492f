/*
 * Rewrites the paths in line markers and copies all other text byte for byte. For each line,
 * marker_path finds the opening quote, quoted_path unescapes the path, the mirror looks up the
 * user's spelling, and in_quotes escapes that again. A line that fails any of these steps goes out
 * as it came.
 */
#include "launcher/line_markers.hpp"

namespace xlatsrc {

namespace {

// The place of the quoted path of a line marker on `line`, or npos.
std::size_t marker_path(std::string_view line) {
    std::size_t i = 0;
    if (line.starts_with("#line ")) i = 6;
    else if (line.starts_with("# ")) i = 2;
    else return std::string_view::npos;
    const std::size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    // At least one digit, then a space and a quote, must follow; for `# 7 "a.h" 2` the result is
    // 4, the index of the quote.
    if (i == digits || line.compare(i, 2, " \"") != 0) return std::string_view::npos;
    return i + 1;
}

// The path quoted at line[at] (the preprocessor escapes '\' and '"'), and where its quotes end.
std::pair<std::string, std::size_t> quoted_path(std::string_view line, std::size_t at) {
    std::string path;
    std::size_t i = at + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        path += line[i];
    }
    // Without a closing quote the end is npos, and the caller leaves the line alone.
    return {path, i < line.size() ? i + 1 : std::string_view::npos};
}

// The reverse of quoted_path: each backslash or quote in the path gets a backslash before it.
std::string in_quotes(std::string_view path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

std::string map_line_markers(std::string_view text, const mirror_tree& mirror) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // The newline stays with its line, so a last line without one gains none.
        const std::string_view line = text.substr(0, newline == std::string_view::npos ? text.size() : newline + 1);
        text.remove_prefix(line.size());
        const std::size_t at = marker_path(line);
        if (at != std::string_view::npos) {
            const auto [path, end] = quoted_path(line, at);
            if (end != std::string_view::npos)
                if (const auto user = mirror.user_path(path)) {
                    out.append(line.substr(0, at));
                    out += in_quotes(*user);
                    // Whatever follows the closing quote, such as the flags and the newline, is
                    // kept.
                    out.append(line.substr(end));
                    continue;
                }
        }
        out.append(line);
    }
    return out;
}

}  // namespace xlatsrc
