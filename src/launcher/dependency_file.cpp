#include "launcher/dependency_file.hpp"

#include <algorithm>
#include <vector>

namespace xlatsrc {

namespace {

// A path as the compilers write it for make: a space or tab after a
// backslash, and each backslash right before it, escaped by a backslash;
// '#' escaped; '$' doubled; every other backslash as it is.
std::string escaped(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == ' ' || c == '\t') {
            for (std::size_t j = i; j > 0 && path[j - 1] == '\\'; --j) out += '\\';
            out += '\\';
        }
        if (c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// The forms in which the compilers may write `path`: GCC's, and Clang's,
// which writes each backslash as a slash.
std::vector<std::string> written_forms(std::string path) {
    std::vector<std::string> forms = {escaped(path)};
    if (path.find('\\') == std::string::npos) return forms;
    std::replace(path.begin(), path.end(), '\\', '/');
    forms.push_back(escaped(path));
    return forms;
}

void replace_all(std::string& text, const std::string& from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::optional<std::string> map_dependencies(std::string_view text, const mirror_tree& mirror,
                                            const std::string& definition_path, bool phony_targets) {
    const auto names = [&](const std::string& form) { return text.find(form) != std::string_view::npos; };
    const std::vector<std::string> roots = written_forms(mirror.root());
    if (std::none_of(roots.begin(), roots.end(), names)) return std::nullopt;
    std::string out(text);
    // The compiler escapes the mirror's prefix as it escapes any path; the
    // rest of each path is the user's, escaped the same way.
    for (const std::string& prefix : {mirror.mirror_of(""), mirror.root() + "/rel", mirror.root() + "/abs"})
        for (const std::string& form : written_forms(prefix)) replace_all(out, form, "");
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
