// The names of the temporary files that outputs are written to before they
// take their places: ".NAME.xlatsrc-XXXXXXXX.tmp" beside the output NAME,
// XXXXXXXX eight lowercase hexadecimal digits, NAME cut where the whole
// would not fit (and empty where nothing of it fits). A run removes only files of
// exactly this form, and only those that no run is writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xlatsrc {

// The longest file name (a path's last part) that file systems take, in bytes.
inline constexpr std::size_t longest_file_name = 255;
// The bytes a temporary name adds to the output's name.
inline constexpr std::size_t temporary_name_extra = 22;
// The most bytes of the output's name that a temporary name keeps, so that
// it fits wherever the output's name does.
inline constexpr std::size_t temporary_name_kept = longest_file_name - temporary_name_extra;

// The temporary name for an output whose name is `kept` (cut to at most
// temporary_name_kept bytes by the caller, at a character boundary), with `number`.
std::string temporary_name(std::string_view kept, std::uint32_t number);

// Whether `name` (without a directory) is of the form temporary_name makes.
bool is_temporary_name(std::string_view name);

// `name` cut to at most temporary_name_kept bytes without splitting a UTF-8
// character (names in other encodings lose at most three bytes more).
std::string_view utf8_kept_name(std::string_view name);

}  // namespace xlatsrc
