// The options of GCC and Clang that the launcher reads, each described once:
// how it takes its value and what that value means to the launcher.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

// How an option takes its value.
enum class value_form {
    none,                // "-c"
    joined,              // "-Wp,-MD,m.d", "-ftabstop=4": the value is the rest of the word
    separate,            // "-Xclang ARG": the value is the next word
    joined_or_separate,  // "-Idir" or "-I dir"
    equals_or_separate,  // "--include-directory=dir" or "--include-directory dir"
};

// What the option's value is to the launcher.
enum class option_kind {
    other,             // nothing the launcher needs
    output,            // -o
    language,          // -x
    stops_early,       // -c, -S, -E: no link
    writes_deps,       // -MD, -MMD
    lists_deps,        // -M, -MM: the dependencies instead of the compile
    phony_targets,     // -MP
    deps_file,         // -MF
    deps_target,       // -MT, -MQ
    quote_dir,         // -iquote
    angle_dir,         // -I
    system_dir,        // -isystem
    after_dir,         // -idirafter
    prefix,            // -iprefix: for the next -iwithprefix*
    with_prefix,       // -iwithprefix: prefix + value, where GCC puts it: as -isystem
    with_prefix_before,  // -iwithprefixbefore: prefix + value, as -I
    sysroot,           // --sysroot: "=" in a search directory
    header_sysroot,    // -isysroot: the same, before --sysroot
    forced_include,    // -include, -imacros
    define,            // -D
    preprocessor,      // -Wp,OPTION,...: options for the preprocessor
    colour,            // -fdiagnostics-color and its kin
    column_unit,       // -fdiagnostics-column-unit=
    column_origin,     // -fdiagnostics-column-origin=
    tab_stop,          // -ftabstop=
    too_hard,          // changes what files the compile reads in a way the launcher cannot follow
};

struct compiler_option {
    std::string_view name;
    value_form form;
    option_kind kind;
};

// One option as it stands on the command line.
struct option_use {
    const compiler_option* option;  // null for an argument that is no option the table knows
    std::optional<std::string_view> value;  // joined, or the next word's
    bool takes_next = false;                // the value is the next word
};

// Reads args[i] (and the word after it where it is the option's value)
// through the table; a word that is no option the table knows has a null
// option.
option_use read_option(const std::vector<std::string>& args, std::size_t i);

// The table, for tests and the manual.
const std::vector<compiler_option>& compiler_options();

}  // namespace xlatsrc
