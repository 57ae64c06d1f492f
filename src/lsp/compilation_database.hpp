// The build's compile commands, read from the compile_commands.json that
// clangd would find for a source, and the entry of one source in them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xlatsrc {

struct database_entry {
    std::string directory;           // absolute: where the command runs
    std::string file;                // absolute, in normal form
    std::vector<std::string> args;   // the compiler's command, a launcher of ours in front taken off
    std::optional<std::string> definition;  // what xlatsrc-cc's --def names, found from `directory`
};

// The compile_commands.json for the absolute `source`: in `named_dir` where
// given, else in the source's directory or the nearest parent that has one
// (there or in its build/ directory), as clangd looks; nothing where none is.
std::optional<std::string> find_compilation_database(const std::string& source,
                                                     const std::optional<std::string>& named_dir);

// The entries of the compile_commands.json at `path` ("arguments", or
// "command" split as a shell would); xlatsrc-cc and its options in front of
// the compiler are taken off. Throws std::runtime_error saying what is wrong.
std::vector<database_entry> read_compilation_database(const std::string& path);

}  // namespace xlatsrc
