#include "launcher/dependency_file.hpp"

namespace xlatsrc {

namespace {

// A path as make reads it in a rule: spaces and '#' escaped, '$' doubled.
std::string escaped(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

void replace_all(std::string& text, const std::string& from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::optional<std::string> map_dependencies(std::string_view text, const mirror_tree& mirror,
                                            const std::string& definition_path, bool phony_targets) {
    if (text.find(escaped(mirror.root())) == std::string_view::npos) return std::nullopt;
    std::string out(text);
    // The compiler escapes the mirror's prefix as it escapes any path; the
    // rest of each path is the user's, escaped the same way.
    const std::string relative = mirror.mirror_of("");
    replace_all(out, escaped(relative), "");
    replace_all(out, escaped(mirror.root() + "/rel"), "");
    replace_all(out, escaped(mirror.root() + "/abs"), "");
    // The first rule ends at the first line that does not go on with a
    // backslash. Compilers on Windows end each line with CR LF; the lines
    // added end as the file's first line does.
    const std::size_t first_newline = out.find('\n');
    const bool crlf = first_newline == std::string::npos ? out.ends_with('\r')
                                                         : first_newline > 0 && out[first_newline - 1] == '\r';
    const std::string line_end = crlf ? "\r\n" : "\n";
    std::size_t end = 0;
    while (end < out.size()) {
        const std::size_t newline = out.find('\n', end);
        if (newline == std::string::npos) {
            // A last line cut off after its CR still ends before it.
            end = out.ends_with('\r') ? out.size() - 1 : out.size();
            break;
        }
        const std::size_t content_end = newline > end && out[newline - 1] == '\r' ? newline - 1 : newline;
        if (content_end == 0 || out[content_end - 1] != '\\') {
            end = content_end;
            break;
        }
        end = newline + 1;
    }
    out.insert(end, " \\" + line_end + " " + escaped(definition_path));
    if (phony_targets) {
        if (!out.ends_with('\n')) out += out.ends_with('\r') ? "\n" : line_end;
        out += line_end + escaped(definition_path) + ":" + line_end;
    }
    return out;
}

}  // namespace xlatsrc
