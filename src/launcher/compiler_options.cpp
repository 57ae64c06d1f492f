/*
 * Looks up one command-line word in a fixed table of options and reports which option it is and
 * where its value stands. read_option scores the word against each entry through match, keeps the
 * best, then cuts the value out of the word or takes the next word, as the entry's form says. No
 * text is copied: the result points into the table and views the caller's strings, so it holds
 * only while those strings stay alive and unchanged.
 */
#include "launcher/compiler_options.hpp"

namespace xlatsrc {

namespace {

using enum value_form;
using enum option_kind;

// GCC's options with Clang's where they differ; an option the table does not
// hold takes no value and means nothing to the launcher.
const std::vector<compiler_option> table = {
    // What the compile makes, and of what.
    {"-o", joined_or_separate, output},
    {"--output", equals_or_separate, output},
    {"-x", joined_or_separate, language},
    {"--language", equals_or_separate, language},
    {"-c", none, stops_early},
    {"--compile", none, stops_early},
    {"-S", none, stops_early},
    {"--assemble", none, stops_early},
    {"-E", none, stops_early},
    {"--preprocess", none, stops_early},
    // Dependency files.
    {"-MD", none, writes_deps},
    {"-MMD", none, writes_deps},
    {"--write-dependencies", none, writes_deps},
    {"--write-user-dependencies", none, writes_deps},
    {"-M", none, lists_deps},
    {"-MM", none, lists_deps},
    {"--dependencies", none, lists_deps},
    {"--user-dependencies", none, lists_deps},
    {"-MP", none, phony_targets},
    {"-MF", joined_or_separate, deps_file},
    {"-MT", joined_or_separate, deps_target},
    {"-MQ", joined_or_separate, deps_target},
    {"-MJ", joined_or_separate, other},
    // Where headers are searched for.
    {"-iquote", joined_or_separate, quote_dir},
    {"-I", joined_or_separate, angle_dir},
    {"--include-directory", equals_or_separate, angle_dir},
    {"-isystem", joined_or_separate, system_dir},
    {"-cxx-isystem", joined_or_separate, system_dir},
    {"-idirafter", joined_or_separate, after_dir},
    {"--include-directory-after", equals_or_separate, after_dir},
    {"-isystem-after", joined_or_separate, after_dir},
    {"-iprefix", joined_or_separate, prefix},
    {"--include-prefix", equals_or_separate, prefix},
    {"-iwithprefix", joined_or_separate, with_prefix},
    {"--include-with-prefix", equals_or_separate, with_prefix},
    {"--include-with-prefix-after", equals_or_separate, with_prefix},
    {"-iwithprefixbefore", joined_or_separate, with_prefix_before},
    {"--include-with-prefix-before", equals_or_separate, with_prefix_before},
    {"-isysroot", joined_or_separate, header_sysroot},
    {"--sysroot", equals_or_separate, sysroot},
    {"-imultilib", joined_or_separate, other},
    {"-iframework", joined_or_separate, other},
    {"-F", joined_or_separate, other},
    // Files the preprocessor reads before the source.
    {"-include", joined_or_separate, forced_include},
    {"--include", equals_or_separate, forced_include},
    {"-imacros", joined_or_separate, forced_include},
    {"--imacros", equals_or_separate, forced_include},
    {"-include-pch", joined_or_separate, other},
    {"-D", joined_or_separate, define},
    {"--define-macro", equals_or_separate, define},
    {"-U", joined_or_separate, other},
    {"--undefine-macro", equals_or_separate, other},
    {"-Wp,", joined, preprocessor},
    // How the compiler prints its diagnostics.
    {"-fdiagnostics-color", joined, colour},
    {"-fno-diagnostics-color", joined, colour},
    {"-fcolor-diagnostics", none, colour},
    {"-fno-color-diagnostics", none, colour},
    {"-fdiagnostics-column-unit=", joined, column_unit},
    {"-fdiagnostics-column-origin=", joined, column_origin},
    {"-ftabstop=", joined, tab_stop},
    // Options whose files the launcher cannot follow.
    {"-I-", none, too_hard},
    {"-Xpreprocessor", separate, too_hard},
    {"-iwithsysroot", joined_or_separate, too_hard},
    {"-ivfsoverlay", joined_or_separate, too_hard},
    {"-working-directory", joined_or_separate, too_hard},
    // Values that mean nothing to the launcher, read so that none is taken
    // for a source.
    {"-L", joined_or_separate, other},
    {"-l", joined_or_separate, other},
    {"-B", joined_or_separate, other},
    {"-u", joined_or_separate, other},
    {"-T", joined_or_separate, other},
    {"-z", joined_or_separate, other},
    {"-e", joined_or_separate, other},
    {"--entry", equals_or_separate, other},
    {"--param", equals_or_separate, other},
    {"-Xlinker", separate, other},
    {"-Xassembler", separate, other},
    {"-Xclang", separate, other},
    {"-mllvm", separate, other},
    {"-aux-info", separate, other},
    {"-target", separate, other},
    {"-arch", separate, other},
    {"-gcc-toolchain", separate, other},
    {"-serialize-diagnostics", separate, other},
    {"-dumpdir", separate, other},
    {"-dumpbase", separate, other},
    {"-dumpbase-ext", separate, other},
    {"-wrapper", separate, other},
    {"--specs", equals_or_separate, other},
};

// How well `option` names `arg`: the name's length, 0 for not at all.
std::size_t match(const compiler_option& option, std::string_view arg) {
    // The scores let the longest name win whatever the table's order: "-isystem-after/usr" scores
    // 14 with "-isystem-after" but 8 with "-isystem", so its value is "/usr" and not "-after/usr".
    const std::string_view name = option.name;
    if (arg == name) return name.size() + 1;  // the whole word beats a longer name it starts
    if (!arg.starts_with(name)) return 0;
    switch (option.form) {
    case joined:
    case joined_or_separate:
        return name.size();
    case equals_or_separate:
        // The word is longer than the name here, as equality returned above, so the index is in
        // range. Asking for '=' keeps "--include-directory-after=d" from matching
        // "--include-directory", where the next character is '-'.
        return arg[name.size()] == '=' ? name.size() : 0;
    default:
        // The forms none and separate match as whole words only; otherwise "-cxx-isystem" would
        // also score for "-c", and "-MMD" for "-M".
        return 0;
    }
}

}  // namespace

// The option pointers that read_option returns point into this same vector. It is filled during
// static initialization, so initializers of globals in other source files must not rely on it.
const std::vector<compiler_option>& compiler_options() { return table; }

// The index i must be within args. An option that lacks its value at the end of the line is still
// returned, with an empty optional, so callers must test the value before they read it.
option_use read_option(const std::vector<std::string>& args, std::size_t i) {
    const std::string_view arg = args[i];
    option_use use{nullptr, std::nullopt};
    // A source file's name leaves here with a null option. So does an unknown option further down,
    // so a caller that must tell the two apart has to look at the dash itself.
    if (!arg.starts_with('-')) return use;
    std::size_t best = 0;
    for (const compiler_option& option : table) {
        const std::size_t score = match(option, arg);
        // Starting from 0 and asking for more means that a score of 0 never selects an entry. Two
        // entries can tie only if they have the same name, and then the first one stays.
        if (score > best) {
            best = score;
            use.option = &option;
        }
    }
    // An unknown option claims no value, so the word after it is read as an argument of its own.
    if (use.option == nullptr) return use;
    const std::string_view name = use.option->name;
    if (arg.size() > name.size()) {
        // One more character is skipped for the '=' of the long options: "--sysroot=/x" has a name
        // of 9 characters and its value starts at 10, "/x". With "--sysroot=" the value is present
        // but empty. For the other forms an '=' belongs to the value, as in "-I=dir", which gives
        // "=dir".
        use.value = arg.substr(name.size() + (use.option->form == equals_or_separate ? 1 : 0));
    } else if (use.option->form != none && use.option->form != joined && i + 1 < args.size()) {
        // The next word is taken whatever it looks like, even with a leading dash: "-o -c" gives
        // the value "-c". takes_next tells the caller to step over that word, which would
        // otherwise be read a second time as an option or a source.
        use.value = args[i + 1];
        use.takes_next = true;
    } else if (use.option->form == joined) {
        // A joined option with nothing after its name, such as a bare "-fdiagnostics-color", has
        // an empty value rather than none, and the next word is left alone.
        use.value = std::string_view();
    }
    return use;
}

}  // namespace xlatsrc
