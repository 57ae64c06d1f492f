/*
 * Turns a compiler's argument list into a compile_command and answers questions about it.
 * read_compile_command skips launchers, expands response files, settles the family and then passes
 * once over the words: read_option_use records what an option says, and other words are weighed as
 * sources. A reading carries what one option changes for later ones. Sysroots and environment
 * directories are settled only after that pass, and search_chain arranges the recorded directories
 * in the compiler's order.
 */
#include "launcher/compile_command.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "launcher/compiler_options.hpp"
#include "launcher/response_file.hpp"
#include "platform/platform.hpp"
#include "tables/definition_path.hpp"

namespace xlatsrc {

namespace {

// Launchers that run the command behind them: the compiler is the word after.
constexpr std::array launcher_names = {std::string_view("ccache"), std::string_view("distcc"),
                                       std::string_view("sccache"), std::string_view("icecc"),
                                       std::string_view("buildcache")};

// Compared by content and with regard to case: "a.C" and "a.CPP" match, "a.Cpp" does not.
constexpr std::array source_extensions = {".c", ".cc", ".cp", ".cxx", ".cpp", ".CPP", ".c++", ".C"};

constexpr bool windows_paths = native_path_style == path_style::windows;

std::string_view base_name(std::string_view path) {
    const auto slash = path.find_last_of(windows_paths ? "/\\" : "/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_source_name(std::string_view path) {
    const auto dot = path.find_last_of('.');
    // A dot in a directory name begins no extension: in "v1.c/main" the last dot starts ".c/main",
    // and the slash rules it out.
    if (dot == std::string_view::npos || path.substr(dot).find_first_of("/\\") != std::string_view::npos) return false;
    return std::find(source_extensions.begin(), source_extensions.end(), path.substr(dot)) !=
           source_extensions.end();
}

// Whether -x names a language whose files are translated.
bool translated_language(std::string_view language) {
    return language == "c" || language == "c++" || language == "c-header" || language == "c++-header" ||
           language == "objective-c" || language == "objective-c++";
}

// from_chars leaves value alone when no digit leads or the number overflows, so fallback survives;
// text after the digits is ignored. "4x" gives 4, "x" gives fallback. arg must be at least as long
// as prefix, or substr throws.
unsigned number_after(std::string_view arg, std::string_view prefix, unsigned fallback) {
    unsigned value = fallback;
    const auto digits = arg.substr(prefix.size());
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

// A name with a directory part skips the search and goes straight to canonical. For a bare name
// the first directory with a regular file of that name wins; if none has one, found stays empty
// and the result is nothing.
std::optional<std::string> program_file(const std::string& program) {
    std::filesystem::path found = platform::filesystem_path(program);
    if (base_name(program) == program) {
        const char* path = std::getenv("PATH");
        std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
        // Cleared so that a file of the same name in the current directory is not taken when the
        // search finds nothing.
        found.clear();
        while (!dirs.empty() && found.empty()) {
            const auto end = dirs.find(windows_paths ? ';' : ':');
            const std::filesystem::path dir = platform::filesystem_path(dirs.substr(0, end));
            // Windows finds "gcc" as "gcc.exe".
            for (const std::string_view suffix : {std::string_view(), std::string_view(windows_paths ? ".exe" : "")}) {
                const std::filesystem::path candidate = dir / platform::filesystem_path(program + std::string(suffix));
                std::error_code error;
                // The first hit stays, so on Windows the name as given beats the one with ".exe".
                // Elsewhere both suffixes are empty and the second try repeats the first.
                if (found.empty() && std::filesystem::is_regular_file(candidate, error)) found = candidate;
            }
            dirs = end == std::string_view::npos ? std::string_view() : dirs.substr(end + 1);
        }
    }
    std::error_code error;
    const auto target = std::filesystem::canonical(found, error);
    if (error || found.empty()) return std::nullopt;
    return platform::held_name(target);
}

std::optional<compiler_family> family_of(const std::string& program) {
    const auto named = [](std::string_view name) -> std::optional<compiler_family> {
        // Must be tested before "g++", because "clang++" contains "g++" as well and would be taken
        // for GCC.
        if (name.find("clang") != std::string_view::npos) return compiler_family::clang;
        if (name.find("gcc") != std::string_view::npos || name.find("g++") != std::string_view::npos)
            return compiler_family::gcc;
        return std::nullopt;
    };
    // The name as typed decides where it can, which spares the search of PATH; a name like
    // "gcc-12" needs no file to exist.
    if (auto family = named(base_name(program))) return family;
    // "cc" and "c++" are links to one compiler or the other.
    const auto target = program_file(program);
    if (!target) return std::nullopt;
    return named(base_name(*target));
}

namespace {

bool is_cplusplus_name(std::string_view path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = path.substr(dot);
    // Of the known source extensions only ".c" is C; ".C" counts as C++.
    return extension != ".c" && is_source_name(path);
}

// The path of a search directory as the compiler reads it: "=" or
// "$SYSROOT" at its front stand for the system root.
std::string with_sysroot(std::string_view path, const std::string& sysroot) {
    // With the sysroot "/sr", "=/usr/include" becomes "/sr/usr/include"; with an empty one the
    // mark is simply dropped.
    for (const std::string_view mark : {std::string_view("="), std::string_view("$SYSROOT")})
        if (path.starts_with(mark)) return sysroot + std::string(path.substr(mark.size()));
    return std::string(path);
}

// The state of the reading that options change for those after them.
struct reading {
    compile_command& command;
    std::string prefix;            // -iprefix's
    std::string sysroot;           // --sysroot's
    std::optional<std::string> header_sysroot;  // -isysroot's
    // While set, translate_any alone decides whether a file is a source, and its extension is
    // ignored.
    bool explicit_language = false;
    bool translate_any = false;  // under -x c or -x c++
    bool lists_dependencies = false;  // -M, -MM
};

void add_search_dir(reading& state, search_kind kind, std::string path, std::size_t first, std::size_t words) {
    // The path is kept as written, any sysroot mark included, since the sysroot may be named by a
    // later option.
    state.command.search_dirs.push_back({std::move(path), kind, first, words});
}

void add_macro_header(compile_command& command, std::string_view definition) {
    const auto equals = definition.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view value = definition.substr(equals + 1);
    // More than two characters, so that empty quotes or brackets name no header. For HDR="a.h" the
    // value kept is "a.h" with its quotes.
    if (value.size() > 2 && ((value.front() == '"' && value.back() == '"') || (value.front() == '<' && value.back() == '>')))
        command.macro_headers.emplace_back(value);
}

// -Wp,A,B...: the options that the driver hands the preprocessor. Those of
// the dependency file are read (-MD FILE is the preprocessor's own form of
// -MD -MF FILE); any other might name files the launcher would not see.
void read_preprocessor_options(reading& state, std::string_view arg, std::string_view list) {
    std::vector<std::string> words;
    // Running to start == size keeps an empty last word. For "-MD,a.d" (7 characters) the commas
    // are taken at 3 and 7, which gives "-MD" and "a.d" and leaves start at 8.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        words.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    compile_command& command = state.command;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool has_next = i + 1 < words.size();
        if ((word == "-MD" || word == "-MMD" || word == "-MF") && has_next) {
            command.writes_dependencies = true;
            command.dependency_file = words[++i];
        } else if ((word == "-MT" || word == "-MQ") && has_next) {
            // The target's name is skipped, or the next round would refuse it as an unknown
            // option.
            ++i;
        } else if (word == "-MP") {
            command.phony_targets = true;
        } else if (word.starts_with("-D") && word.size() > 2) {
            add_macro_header(command, std::string_view(word).substr(2));
        } else if (!(word.starts_with("-U") && word.size() > 2)) {
            // The first word that is not understood ends the reading; what the words before it set
            // stays set.
            command.too_hard = std::string(arg) + ": the launcher does not read " + word +
                               " among the preprocessor's options; give it to the compiler itself";
            return;
        }
    }
}

void read_language(reading& state, std::string_view language) {
    // "-x none" hands the choice back to the extensions. A language that is not translated, such
    // as assembler, leaves explicit_language set and translate_any unset, so the files after it
    // are passed over. The C++ and Objective-C flags are only ever set here, so one such language
    // marks the whole command.
    state.explicit_language = language != "none";
    state.translate_any = translated_language(language);
    if (language.starts_with("c++") || language.starts_with("objective-c++")) state.command.cplusplus = true;
    if (language.starts_with("objective-c")) state.command.objective = true;
}

// What one option of the table says.
void read_option_use(reading& state, const option_use& use, std::size_t i) {
    compile_command& command = state.command;
    const std::string_view arg = command.args[i];
    const std::size_t words = use.takes_next ? 2 : 1;
    // The word that holds the value: the next one where the option takes it separately, else the
    // option's own.
    const std::size_t path_word = use.takes_next ? i + 1 : i;
    const std::string_view value = use.value.value_or(std::string_view());
    switch (use.option->kind) {
    case option_kind::output: if (use.value) command.output = value; break;
    case option_kind::language: if (use.value) read_language(state, value); break;
    case option_kind::stops_early: command.compile_only = true; break;
    case option_kind::writes_deps: command.writes_dependencies = true; break;
    case option_kind::lists_deps: state.lists_dependencies = true; break;
    case option_kind::phony_targets: command.phony_targets = true; break;
    case option_kind::deps_file: if (use.value) command.dependency_file = value; break;
    case option_kind::quote_dir:
    case option_kind::angle_dir:
    case option_kind::system_dir:
    case option_kind::after_dir: {
        if (!use.value) break;
        const auto kind = use.option->kind == option_kind::quote_dir   ? search_kind::quote
                          : use.option->kind == option_kind::angle_dir ? search_kind::angle
                          : use.option->kind == option_kind::system_dir ? search_kind::system
                                                                         : search_kind::after;
        add_search_dir(state, kind, std::string(value), i, words);
        break;
    }
    case option_kind::prefix: state.prefix = value; break;
    case option_kind::with_prefix:
    case option_kind::with_prefix_before:
        if (!use.value) break;
        // The prefix in force at this point is used, so a later -iprefix does not change
        // directories already recorded. The two are joined as they stand: "/opt/" and "inc" give
        // "/opt/inc", with no separator added.
        add_search_dir(state, use.option->kind == option_kind::with_prefix ? search_kind::system : search_kind::angle,
                       state.prefix + std::string(value), i, words);
        break;
    case option_kind::sysroot: state.sysroot = value; break;
    case option_kind::header_sysroot: state.header_sysroot = std::string(value); break;
    case option_kind::forced_include:
        // The value is the tail of its word, so the difference in length is where the path starts:
        // 11 - 3 = 8 for "-includea.h", and 0 for a word that is all path.
        if (use.value) command.forced_includes.push_back({path_word, command.args[path_word].size() - value.size()});
        break;
    case option_kind::define: add_macro_header(command, value); break;
    case option_kind::preprocessor: read_preprocessor_options(state, arg, value); break;
    case option_kind::colour: command.colour_chosen = true; break;
    case option_kind::column_unit:
        // "byte" always gives bytes; "display" gives them for Clang only; another value keeps the
        // present setting. The family must therefore be known before the options are read.
        command.byte_columns = value == "byte" || (value == "display" ? command.family == compiler_family::clang
                                                                      : command.byte_columns);
        break;
    case option_kind::column_origin: command.column_origin = number_after(value, "", 1); break;
    case option_kind::tab_stop: {
        // GCC and Clang take 8 for 0 or anything over 100.
        const unsigned stop = number_after(value, "", 8);
        command.tab_stop = stop == 0 || stop > 100 ? 8 : stop;
        break;
    }
    case option_kind::too_hard:
        command.too_hard = std::string(arg) + ": the launcher cannot follow the files that this option makes the "
                                              "compiler read";
        break;
    case option_kind::deps_target:
    case option_kind::other: break;
    }
}

void add_environment_dirs(compile_command& command, std::string_view list, search_kind kind, char separator) {
    // Without this an unset variable would add the current directory, since the loop runs once
    // even for an empty list. "/a::/b" gives "/a", "." and "/b", and a separator at the end adds
    // one more ".".
    if (list.empty()) return;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(separator, start), list.size());
        // An empty entry is the current directory.
        const std::string_view dir = list.substr(start, end - start);
        command.search_dirs.push_back({dir.empty() ? std::string(".") : std::string(dir), kind, std::nullopt, 0});
        start = end + 1;
    }
}

}  // namespace

compile_command read_compile_command(std::vector<std::string> args, const include_environment& environment) {
    compile_command command;
    command.args = std::move(args);
    // Compares base names, so "/usr/bin/ccache distcc gcc" ends at gcc. The last word is never
    // skipped: "ccache" alone is taken as the compiler.
    while (command.compiler + 1 < command.args.size() &&
           std::find(launcher_names.begin(), launcher_names.end(), base_name(command.args[command.compiler])) !=
               launcher_names.end())
        ++command.compiler;
    // Only an empty argument list gets here, and it yields the defaults.
    if (command.compiler >= command.args.size()) return command;
    // Must come before the pass: the indices recorded for sources, directories and forced includes
    // count the words of the expanded list, so args must not change length afterwards. Expansion
    // starts behind the compiler's word, which keeps its index.
    command.args = expand_response_files(std::move(command.args), command.compiler + 1);
    const auto& words = command.args;
    const auto family = family_of(words[command.compiler]);
    command.family = family.value_or(compiler_family::gcc);
    command.known_compiler = family.has_value();
    command.byte_columns = command.family == compiler_family::clang;
    // Judged by the name as typed, such as "g++-12"; a source's extension or -x can still set it
    // later.
    command.cplusplus = base_name(words[command.compiler]).find("++") != std::string_view::npos;

    reading state{command, {}, {}, {}};
    for (std::size_t i = command.compiler + 1; i < words.size(); ++i) {
        const std::string_view arg = words[i];
        const option_use use = read_option(words, i);
        if (use.option != nullptr) {
            read_option_use(state, use, i);
            // Steps over the value just read; otherwise one that ends in ".c" would be taken for a
            // source.
            if (use.takes_next) ++i;
        } else if (!arg.starts_with('-') || arg == "-") {
            // Standard input ("-") is never a source, even under -x. Options that the table does
            // not know fall through both branches and are left alone.
            if (arg != "-" && (state.explicit_language ? state.translate_any : is_source_name(arg))) {
                command.sources.push_back(i);
                if (!state.explicit_language && is_cplusplus_name(arg)) command.cplusplus = true;
            }
        }
    }
    // -M writes the dependencies where the output would go (standard
    // output, which the launcher catches and maps, where there is no -o).
    if (state.lists_dependencies && !command.dependency_file && command.output)
        command.dependency_file = command.output;
    // -isysroot wins over --sysroot wherever the two stand. As this waits for the end of the pass,
    // the sysroot also reaches directories named before it.
    const std::string& sysroot = state.header_sysroot ? *state.header_sysroot : state.sysroot;
    for (search_dir& dir : command.search_dirs) dir.path = with_sysroot(dir.path, sysroot);
    // Added after the sysroot step, so a "=" at the front of an environment entry stays literal.
    add_environment_dirs(command, environment.cpath, search_kind::angle, environment.separator);
    // GCC reads the list of the language it compiles in.
    const std::string& language_path = command.objective   ? environment.objc_include_path
                                       : command.cplusplus ? environment.cplus_include_path
                                                           : environment.c_include_path;
    add_environment_dirs(command, language_path, search_kind::system, environment.separator);
    return command;
}

std::vector<std::string> search_chain(const compile_command& command, bool quoted) {
    // The compiler's own directories come before -idirafter's: a header
    // found there is the compiler's, and one of the same name after them is
    // not read, nor translated.
    std::vector<std::string> chain;
    // Directories from the command have a first_word and those from the environment have none, so
    // the comparison picks one group. Within a group the order of search_dirs is kept.
    const auto add = [&](search_kind kind, bool from_environment) {
        for (const search_dir& dir : command.search_dirs)
            if (dir.kind == kind && dir.first_word.has_value() != from_environment) chain.push_back(dir.path);
    };
    if (quoted) {
        add(search_kind::quote, false);
        return chain;
    }
    // With "-isystem b -I a" and CPATH=c the chain begins a, c, b: the kind counts before the
    // position on the command line.
    add(search_kind::angle, false);
    add(search_kind::angle, true);
    add(search_kind::system, false);
    add(search_kind::system, true);
    // read_compile_command leaves builtin_dirs empty; a chain made before they are filled in lacks
    // the compiler's own directories.
    chain.insert(chain.end(), command.builtin_dirs.begin(), command.builtin_dirs.end());
    add(search_kind::after, false);
    return chain;
}

const char* search_option(search_kind kind) {
    switch (kind) {
    case search_kind::quote: return "-iquote";
    case search_kind::angle: return "-I";
    case search_kind::system: return "-isystem";
    case search_kind::after: return "-idirafter";
    }
    // Reached only by a value outside the enumeration.
    return "-I";
}

}  // namespace xlatsrc
