// Whole files in and out, for the small files the launcher handles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xlatsrc {

// The bytes of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);

// Replaces the file at `path` (or the file its links reach) with `bytes`
// as xlatsrc replaces its output: through an exclusive temporary beside it,
// so that a reader never sees part of it and no link planted under a
// temporary's name is followed. False on failure.
bool write_file(const std::string& path, std::string_view bytes);

}  // namespace xlatsrc
