/*
 * Builds the names of temporary files and recognises them again. temporary_name and
 * is_temporary_name share the marker, extension and digit count, so a change to the form must keep
 * both in step; utf8_kept_name shortens an output's name beforehand.
 */
#include "platform/temporary_name.hpp"

#include <cstdio>

namespace xlatsrc {

namespace {

constexpr std::string_view marker = ".xlatsrc-";
constexpr std::string_view extension = ".tmp";
constexpr std::size_t digits = 8;

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string temporary_name(std::string_view kept, std::uint32_t number) {
    char suffix[digits + 1];
    std::snprintf(suffix, sizeof suffix, "%08lx", static_cast<unsigned long>(number));
    std::string name = ".";
    name += kept;
    name += marker;
    name += suffix;
    name += extension;
    return name;
}

bool is_temporary_name(std::string_view name) {
    constexpr std::size_t tail = marker.size() + digits + extension.size();
    // The fixed parts take 1 + 9 + 8 + 4 = 22 bytes, so a shorter name cannot match; exactly 22
    // means an empty kept name.
    if (name.size() < 1 + tail || name.front() != '.' || !name.ends_with(extension)) return false;
    const std::string_view end = name.substr(name.size() - tail);
    if (!end.starts_with(marker)) return false;
    for (const char c : end.substr(marker.size(), digits))
        if (!is_lower_hex(c)) return false;
    return true;
}

std::string_view utf8_kept_name(std::string_view name) {
    if (name.size() <= temporary_name_kept) return name;
    // name[size] is the first byte dropped, and it exists because the name is longer than the
    // limit.
    std::size_t size = temporary_name_kept;
    // A continuation byte (10xxxxxx) after the cut: step back to the character's start.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80; ++back) --size;
    return name.substr(0, size);
}

}  // namespace xlatsrc
