#include "launcher/printed_path.hpp"

namespace xlatsrc {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `printed` and `held` name the same place at `i`, where `held` has
// `printed`'s length.
bool same_windows_path(std::string_view printed, std::string_view held) {
    for (std::size_t i = 0; i < held.size(); ++i) {
        const char p = printed[i] == '\\' ? '/' : printed[i];
        if (p == held[i]) continue;
        // "C:" and "c:" are one drive.
        if (i == 0 && held.size() > 1 && held[1] == ':' && lower(p) == lower(held[0])) continue;
        return false;
    }
    return true;
}

}  // namespace

std::string with_forward_slashes(std::string_view path, path_style style) {
    std::string out(path);
    if (style == path_style::windows)
        for (char& c : out)
            if (c == '\\') c = '/';
    return out;
}

std::size_t find_printed(std::string_view text, std::string_view prefix, std::size_t from, path_style style) {
    if (style != path_style::windows || prefix.size() < 2) return text.find(prefix, from);
    // Search for what follows the drive letter (or the first character), then look back.
    const std::string_view rest = prefix.substr(1);
    for (std::size_t at = from; at + prefix.size() <= text.size(); ++at) {
        const char c = text[at + 1];
        if (c != rest[0] && !(rest[0] == '/' && c == '\\')) continue;
        if (same_windows_path(text.substr(at, prefix.size()), prefix)) return at;
    }
    return std::string_view::npos;
}

std::string held_spelling(std::string_view printed, std::string_view prefix, path_style style) {
    if (style != path_style::windows || printed.size() < prefix.size()) return std::string(printed);
    return std::string(prefix) + with_forward_slashes(printed.substr(prefix.size()), style);
}

}  // namespace xlatsrc
