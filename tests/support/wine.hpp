// What the Windows test programs need when they run under wine, the Windows
// environment of Unix hosts: its path names, and a way to start a Unix
// program, through which a child gets an ANSI code page other than ours.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xlatsrc::test::wine {

// Whether this process runs under wine.
bool active();

// The Windows name of a Unix path ("/work/x" is "Z:\work\x"); the path itself
// when it is none or wine is not there.
std::string windows_path(const std::string& unix_path);

// The Unix name of a Windows path, or nothing.
std::optional<std::string> unix_path(const std::string& windows_path);

// Runs a Unix program with `argv` (argv[0] looked up in the Unix PATH) and
// waits for it; its exit status, or nothing when it could not be started.
std::optional<int> run_unix_program(const std::vector<std::string>& argv);

}  // namespace xlatsrc::test::wine
