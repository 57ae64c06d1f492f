// Whole files in and out, for the small files the launcher handles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xlatsrc {

// The bytes of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);

// Writes `bytes` to `path` through a temporary beside it, so that a reader
// (another compile sharing a kept mirror) never sees part of it; creates
// the directories on the way. False on failure.
bool write_file(const std::string& path, std::string_view bytes);

}  // namespace xlatsrc
