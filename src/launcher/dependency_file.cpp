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
    // The first rule ends at the first line that does not go on with a backslash.
    std::size_t end = 0;
    while (end < out.size()) {
        const std::size_t newline = out.find('\n', end);
        if (newline == std::string::npos) {
            end = out.size();
            break;
        }
        if (newline == 0 || out[newline - 1] != '\\') {
            end = newline;
            break;
        }
        end = newline + 1;
    }
    out.insert(end, " \\\n " + escaped(definition_path));
    if (phony_targets) {
        if (!out.ends_with('\n')) out += '\n';
        out += '\n' + escaped(definition_path) + ":\n";
    }
    return out;
}

}  // namespace xlatsrc
