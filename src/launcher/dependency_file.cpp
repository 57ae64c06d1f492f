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
