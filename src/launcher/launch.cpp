#include "launcher/launch.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "launcher/compile_command.hpp"
#include "launcher/compiler_directories.hpp"
#include "launcher/definition.hpp"
#include "launcher/dependency_file.hpp"
#include "launcher/diagnostic_mapper.hpp"
#include "launcher/pupil_notes.hpp"
#include "launcher/files.hpp"
#include "launcher/launcher_options.hpp"
#include "launcher/line_markers.hpp"
#include "launcher/mirror_tree.hpp"
#include "launcher/response_file.hpp"
#include "platform/failure_reason.hpp"
#include "platform/mirror_directory.hpp"
#include "platform/output_file.hpp"
#include "platform/platform.hpp"
#include "platform/process.hpp"
#include "messages/messages.hpp"
#include "tables/definition_path.hpp"
#include "text/locale.hpp"
#include "text/located_error.hpp"
#include "text/shown_on_terminal.hpp"

namespace xlatsrc {

namespace {

constexpr const char* usage =
    "Usage: xlatsrc-cc [--def FILE] [--locale NAME] [--keep DIR] [--user-dir DIR]... COMPILER [ARG...]\n"
    "Translates the C and C++ sources on the compiler's command line, and the headers they\n"
    "include from the user's directories, runs the compiler on the translation, and reports\n"
    "its diagnostics at the user's files, lines and columns in the user's own words.\n"
    "The user's directories: the current one, those of the sources, each --user-dir DIR and\n"
    "those that XLATSRC_USER_DIRS lists, with what lies below them; other headers are left\n"
    "to the compiler as they are.\n";

void print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// One line of our own, with the controls of the names and words it holds
// escaped where standard error is a terminal (as the locale encodes them).
void print_line(std::string_view line) {
    const bool terminal = platform::is_terminal(stderr);
    const encoding& console =
        terminal ? platform::file_name_encoding(*select_locale("", platform::environment_locale()).enc)
                 : utf8_encoding();
    print(shown_on_terminal(terminal, line, console).append(platform::line_end));
}

void print_error(std::string_view message) { print_line("xlatsrc-cc: error: " + std::string(message)); }

// The search directories that the compiler takes from its environment.
include_environment environment_dirs() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    return {variable("CPATH"), variable("C_INCLUDE_PATH"), variable("CPLUS_INCLUDE_PATH"),
            variable("OBJC_INCLUDE_PATH"), native_path_style == path_style::windows ? ';' : ':'};
}

// The dependency files this compile may write, where the compiler names
// them: -MF's; with -c, the object's name or each source's with ".d"; when
// it links, GCC names them after the program ("app.d", "a-main.d").
std::vector<std::string> dependency_files(const compile_command& command) {
    if (command.dependency_file) return {*command.dependency_file};
    if (!command.writes_dependencies) return {};
    const auto with_d = [](std::filesystem::path path) { return platform::held_name(path.replace_extension(".d")); };
    if (command.output && command.compile_only) return {with_d(*command.output)};
    std::vector<std::string> files;
    if (command.output) files.push_back(with_d(*command.output));
    for (const std::size_t source : command.sources) {
        const std::string name = with_d(platform::filesystem_path(command.args[source]).filename());
        files.push_back(name);
        if (command.compile_only) continue;
        files.push_back(
            (command.output ? platform::held_name(platform::filesystem_path(*command.output).replace_extension()) : "a") +
            "-" + name);
    }
    return files;
}

// A translation failure, as the compiler reports an error in a source.
void report(const translation_error& failure, const definition& definition, const compile_command& command,
            const messages& language) {
    const std::string detail = failure.detail.empty() ? "" : ": " + failure.detail;
    const std::string said = failure.words.empty() ? std::string(failure.what()) : language.shown(failure.words);
    if (failure.line == 0) {
        print_line(failure.file + ": error: " + said + detail);
        return;
    }
    const column_rules rules{command.byte_columns, command.tab_stop};
    const std::size_t column =
        advance_columns(failure.line_units, 0, rules, definition.encoder_of(*failure.enc)) + command.column_origin;
    const std::string place = failure.file + ":" + std::to_string(failure.line) + ":" + std::to_string(column);
    print_line(place + ": error: " + said + detail);
    print_line(place + ": note: " +
               language.translated("xlatsrc-cc --locale NAME reads the sources in the encoding of another locale"));
}

// The warnings of how the user's files were read, each file's once, in the
// compiler's form.
void report_reading(const mirror_tree& mirror, const definition& definition, const compile_command& command,
                    const messages& language) {
    const column_rules rules{command.byte_columns, command.tab_stop};
    for (const auto& entry : mirror.files()) {
        const translated_file& file = *entry.second;
        for (const reading_warning& warning : file.warnings) {
            std::string place = file.spelling;
            if (warning.line != 0) {
                const std::u16string_view before = std::u16string_view(file.trace.input).substr(0, warning.offset);
                const std::size_t line_end = before.find_last_of(u"\r\n");
                const std::u16string_view line =
                    line_end == std::u16string_view::npos ? before : before.substr(line_end + 1);
                const std::size_t column =
                    advance_columns(line, 0, rules, definition.encoder_of(*file.enc)) + command.column_origin;
                place.append(1, ':').append(std::to_string(warning.line)).append(1, ':').append(std::to_string(column));
            }
            print_line(place + ": warning: " + language.shown(warning.text));
        }
    }
}

// A name for the mirror of this compile, the same each time it runs: a
// hash of the directory, the command and the definition file.
std::string mirror_name(const std::vector<std::string>& args, const std::string& definition_file) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    const auto add = [&](std::string_view text) {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        hash = (hash ^ 0xFF) * 1099511628211u;  // ends each part
    };
    add(platform::held_name(std::filesystem::current_path()));
    add(definition_file);
    for (const std::string& arg : args) add(arg);
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

int run_unchanged(const std::vector<std::string>& command) {
    std::string failure;
    const auto run = platform::run_compiler(command, print, failure);
    if (!run) {
        print_error(process_messages().translated("cannot run {1}", {command.front()}) + ": " + failure);
        return 127;
    }
    return run->status;
}

// The files of a compile that a build tool takes for its outputs: -o's,
// else those the compiler names after each source (-c, -S), else a.out.
std::vector<std::string> compile_outputs(const compile_command& command) {
    if (command.output) return {*command.output};
    const auto stops_at = [&](std::string_view stage) {
        return std::find(command.args.begin() + static_cast<std::ptrdiff_t>(command.compiler), command.args.end(),
                         stage) != command.args.end();
    };
    if (stops_at("-E")) return {};
    if (!command.compile_only) return {native_path_style == path_style::windows ? "a.exe" : "a.out"};
    const std::string extension = stops_at("-S") ? ".s" : ".o";
    std::vector<std::string> files;
    for (const std::size_t source : command.sources)
        files.push_back(
            platform::held_name(platform::filesystem_path(command.args[source]).filename().replace_extension(extension)));
    return files;
}

// Rewrites `path` as `text` in one step; the system's reason when it cannot.
std::optional<std::string> replace_dependency_file(const std::string& path, std::string_view text) {
    output_file out;
    if (!out.create(path)) return failure_reason(path);
    if (!out.write(text) || !out.commit()) return failure_reason(path);
    return std::nullopt;
}

// Each dependency file of the compile that names the mirror, rewritten to
// name the user's files; a message for the first that cannot be, which is
// removed, as a build tool would take it for the truth.
std::optional<std::string> rewrite_dependency_files(const compile_command& command, const mirror_tree& mirror,
                                                    const std::string& definition_path) {
    for (const std::string& path : dependency_files(command)) {
        const auto text = read_file(path);
        if (!text) continue;
        const auto mapped = map_dependencies(*text, mirror, definition_path, command.phony_targets);
        if (!mapped) continue;
        if (const auto reason = replace_dependency_file(path, *mapped)) {
            platform::remove_file(path);
            return "cannot rewrite the dependency file " + path + ": " + *reason;
        }
    }
    return std::nullopt;
}

// The definition file: --def, else XLATSRC_DEF, else the pack the sources'
// names ask for, else default.def.
chosen_definition definition_file(const launcher_options& options, const compile_command& command,
                                  const std::string& program) {
    const char* from_environment = std::getenv("XLATSRC_DEF");
    const bool environment_names = from_environment != nullptr && *from_environment != '\0';
    std::vector<std::string> sources;
    for (const std::size_t source : command.sources) sources.push_back(command.args[source]);
    if (options.definition) return choose_definition(options.definition, "--def", sources, program);
    if (environment_names) return choose_definition(std::string(from_environment), "XLATSRC_DEF", sources, program);
    return choose_definition(std::nullopt, "", sources, program);
}

// The mirror's root: --keep's directory, or a private one of its own,
// held in `held` for the run.
std::string mirror_root(const launcher_options& options, const compile_command& command,
                        const std::string& definition_path, std::optional<platform::mirror_directory>& held) {
    if (options.keep) {
        std::error_code error;
        std::filesystem::create_directories(platform::filesystem_path(*options.keep), error);
        std::string root =
            platform::held_name(std::filesystem::absolute(platform::filesystem_path(*options.keep), error).lexically_normal());
        while (root.size() > 1 && root.ends_with('/')) root.pop_back();
        return root;
    }
    return held.emplace(mirror_name(command.args, definition_path)).path();
}

// The directories whose files are the user's: the current one, the
// sources', --user-dir's and XLATSRC_USER_DIRS's.
std::vector<std::string> user_directories(const launcher_options& options, const compile_command& command) {
    std::vector<std::string> dirs{"."};
    for (const std::size_t source : command.sources) {
        const std::string parent = platform::held_name(platform::filesystem_path(command.args[source]).parent_path());
        dirs.push_back(parent.empty() ? "." : parent);
    }
    dirs.insert(dirs.end(), options.user_dirs.begin(), options.user_dirs.end());
    const char* listed = std::getenv("XLATSRC_USER_DIRS");
    const char separator = native_path_style == path_style::windows ? ';' : ':';
    for (std::string_view rest = listed != nullptr ? listed : ""; !rest.empty();) {
        const std::size_t end = rest.find(separator);
        if (end != 0) dirs.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return dirs;
}

// The output or dependency file that is one of the files the compile
// translates, where there is one; the compiler, seeing only the mirror,
// would write over it.
std::optional<std::string> output_over_source(const compile_command& command, const mirror_tree& mirror) {
    for (const auto& output : {command.output, command.dependency_file}) {
        if (!output) continue;
        for (const auto& [key, file] : mirror.files()) {
            std::error_code error;
            if (std::filesystem::equivalent(platform::filesystem_path(*output), platform::filesystem_path(file->spelling),
                                            error))
                return file->spelling;
        }
    }
    return std::nullopt;
}

// The -ffile-prefix-map options that give each mirror directory the user's
// name, longer prefixes later: GCC takes the last that matches, Clang the
// longest.
std::vector<std::string> prefix_maps(const mirror_tree& mirror) {
    std::vector<std::pair<std::string, std::string>> spellings(mirror.directory_spellings().begin(),
                                                               mirror.directory_spellings().end());
    if (!mirror.directory_spellings().contains(mirror.mirror_of(""))) spellings.emplace_back(mirror.mirror_of(""), "");
    std::stable_sort(spellings.begin(), spellings.end(),
                     [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
    std::vector<std::string> maps{"-ffile-prefix-map=" + mirror.root() + "/abs="};
    for (const auto& [mirrored, user] : spellings) maps.push_back("-ffile-prefix-map=" + mirrored + "=" + user);
    return maps;
}

// The command to run: the sources translated in the mirror, each search
// directory that holds a translation searched in the mirror and then as it
// stands (for what the launcher did not translate), in the same chain,
// and for GCC and Clang the launcher's own options.
std::vector<std::string> mirrored_command(const compile_command& command, const mirror_tree& mirror,
                                          const std::vector<path_argument>& translated) {
    std::vector<std::string> out;
    std::size_t next_dir = 0;
    const auto search_mirror = [&](const search_dir& dir) {
        if (const auto mirrored = mirror.directory_mirror(dir.path)) {
            out.emplace_back(search_option(dir.kind));
            out.push_back(*mirrored);
        }
    };
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        const std::string& arg = command.args[i];
        const auto file = std::find_if(translated.begin(), translated.end(),
                                       [&](const path_argument& path) { return path.index == i; });
        if (file != translated.end()) {
            out.push_back(arg.substr(0, file->offset) + mirror.mirror_of(arg.substr(file->offset)));
            continue;
        }
        // The command's directories come in the order of their words.
        for (; next_dir < command.search_dirs.size() && command.search_dirs[next_dir].first_word == i; ++next_dir)
            search_mirror(command.search_dirs[next_dir]);
        out.push_back(arg);
        if (i != command.compiler || !command.known_compiler) continue;
        if (!command.colour_chosen && platform::errors_go_to_colour_terminal())
            out.push_back("-fdiagnostics-color=always");
        // __FILE__ and the debugging information name the user's files,
        // which outlive the mirror.
        const std::vector<std::string> maps = prefix_maps(mirror);
        out.insert(out.end(), maps.begin(), maps.end());
    }
    // The environment's directories come after the command's of their chain.
    for (const search_dir& dir : command.search_dirs)
        if (!dir.first_word) search_mirror(dir);
    // Headers beside the user's files that are not the user's.
    for (const std::string& dir : mirror.outside_quote_dirs()) {
        out.push_back("-iquote");
        out.push_back(dir);
    }
    return out;
}

// `args`, or for GCC and Clang where they are too long for the system (each
// include directory comes twice, once in the mirror) the arguments after
// the compiler's word in a response file in the mirror, which goes with it.
std::vector<std::string> bounded_command(std::vector<std::string> args, const compile_command& command,
                                         const mirror_tree& mirror) {
    if (!command.known_compiler || !exceeds_command_line(args)) return args;
    const auto after = args.begin() + static_cast<std::ptrdiff_t>(command.compiler) + 1;
    const std::string path = mirror.root() + "/arguments." + std::to_string(platform::process_id());
    if (!write_file(path, response_file_text(std::span<const std::string>(&*after, static_cast<std::size_t>(args.end() - after)))))
        throw std::runtime_error("cannot write the response file " + path + ": " + failure_reason(path));
    args.erase(after, args.end());
    args.push_back("@" + path);
    return args;
}

// What a compile writes to standard output that names the mirror's files:
// the preprocessor's text (-E) or the dependencies (-M, -MM), where no -o
// sends them to a file.
enum class printed_output { none, preprocessed, dependencies };

bool is_given(const compile_command& command, std::string_view option) {
    return std::find(command.args.begin() + static_cast<std::ptrdiff_t>(command.compiler) + 1, command.args.end(),
                     option) != command.args.end();
}

printed_output printed_output_of(const compile_command& command) {
    if (!command.known_compiler || command.output) return printed_output::none;
    if (is_given(command, "-M") || is_given(command, "-MM")) return printed_output::dependencies;
    return is_given(command, "-E") ? printed_output::preprocessed : printed_output::none;
}

// The preprocessor's text that -o wrote, its line markers naming the user's files.
std::optional<std::string> rewrite_preprocessed_output(const compile_command& command, const mirror_tree& mirror) {
    if (!command.known_compiler || !command.output || !is_given(command, "-E") || is_given(command, "-M") ||
        is_given(command, "-MM"))
        return std::nullopt;
    const auto text = read_file(*command.output);
    if (!text) return std::nullopt;
    const std::string mapped = map_line_markers(*text, mirror);
    if (mapped == *text) return std::nullopt;
    if (const auto reason = replace_dependency_file(*command.output, mapped))
        return "cannot rewrite the preprocessed output " + *command.output + ": " + *reason;
    return std::nullopt;
}

// The compile's standard output, caught in `path`, with the user's files named.
void print_caught_output(const std::string& path, printed_output kind, const compile_command& command,
                         const mirror_tree& mirror, const std::string& definition_path) {
    const auto text = read_file(path);
    platform::remove_file(path);
    if (!text) return;
    std::optional<std::string> mapped;
    if (kind == printed_output::dependencies)
        mapped = map_dependencies(*text, mirror, definition_path, command.phony_targets);
    else
        mapped = map_line_markers(*text, mirror);
    const std::string& shown = mapped ? *mapped : *text;
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
}

int launch_compile(const launcher_options& options, const std::string& program) {
    compile_command command = read_compile_command(options.command, environment_dirs());
    if (command.sources.empty()) return run_unchanged(options.command);
    if (command.too_hard) {
        print_error(*command.too_hard);
        return 1;
    }

    const locale_environment environment = platform::environment_locale();
    const locale_info startup = select_locale(options.locale.value_or(""), environment);
    const messages language = process_messages();
    const chosen_definition chosen = definition_file(options, command, program);
    const std::string& definition_path = chosen.path;
    std::optional<definition> loaded;
    try {
        loaded.emplace(definition_path, startup, environment, options.locale.value_or(environment.default_name),
                       options.locale ? "--locale" : platform::environment_locale_origin());
    } catch (const located_error& failure) {
        // As a compiler reports an error in a file: the definition file's place.
        std::string place = definition_path;
        if (failure.line() != 0) place += ":" + std::to_string(failure.line());
        if (failure.column() != 0) place += ":" + std::to_string(failure.column());
        const std::string words = language.shown(failure.words());
        print_line(place + ": error: " + failure.what() + (words.empty() ? "" : ": " + words));
        return 1;
    }
    const definition& rules = *loaded;
    std::optional<platform::mirror_directory> held;
    const std::string root = mirror_root(options, command, definition_path, held);
    // GCC and Clang say which directories are their own.
    if (command.known_compiler)
        command.builtin_dirs = compiler_directories(command.args[command.compiler], command.cplusplus, cache_directory());
    mirror_tree mirror(root, rules, user_directories(options, command), command.builtin_dirs);

    const header_search search{search_chain(command, true), search_chain(command, false), command.macro_headers};
    std::vector<path_argument> translated;
    try {
        // A forced include of the user's directories is the user's header;
        // one found elsewhere is left to the compiler's search.
        for (const std::size_t source : command.sources) {
            std::error_code missing;
            if (!std::filesystem::is_regular_file(platform::filesystem_path(command.args[source]), missing))
                continue;  // the compiler says so
            mirror.translate(command.args[source], search);
            translated.push_back({source, 0});
        }
        for (const path_argument& header : command.forced_includes) {
            const std::string path = command.args[header.index].substr(header.offset);
            if (!platform::is_regular_file(path) || !mirror.is_users(path)) continue;
            mirror.translate(path, search);
            translated.push_back(header);
        }
    } catch (const translation_error& failure) {
        report(failure, rules, command, language);
        return 1;
    }
    report_reading(mirror, rules, command, language);
    for (const search_dir& dir : command.search_dirs) mirror.add_directory(dir.path);
    if (const auto source = output_over_source(command, mirror)) {
        print_error(language.translated("the compiler's output would replace {1}, which it compiles", {*source}));
        return 1;
    }

    // The mapped diagnostics wait in a spool until the dependency files name
    // the user's files: a launcher killed while printing (by SIGPIPE, where
    // its standard error is cut short) leaves no dependency file that names
    // the mirror, which is gone, and no build that stays stale.
    const diagnostic_style style{command.family, {command.byte_columns, command.tab_stop}, command.column_origin};
    diagnostic_mapper mapper(mirror, rules, style);
    const pupil_notes notes(rules, platform::base_name(definition_path), language);
    mapper.add_notes(notes);
    platform::error_spool spool;
    std::string mapped;
    const auto spooled = [&](std::string_view errors) {
        mapper.feed(errors, mapped);
        spool.write(mapped);
        mapped.clear();
    };
    std::string failure;
    std::vector<std::string> run_args = mirrored_command(command, mirror, translated);
    // Standard output that would name the mirror goes to a file in it, to be printed mapped.
    const printed_output printed = printed_output_of(command);
    const std::string caught = mirror.root() + "/output." + std::to_string(platform::process_id());
    if (printed != printed_output::none) run_args.insert(run_args.end(), {"-o", caught});
    const auto run = platform::run_compiler(bounded_command(std::move(run_args), command, mirror), spooled, failure);
    if (!run) {
        print_error(language.translated("cannot run {1}", {command.args.front()}) + ": " + failure);
        return 127;
    }
    mapper.finish(mapped);
    spool.write(mapped);
    if (printed != printed_output::none) print_caught_output(caught, printed, command, mirror, definition_path);
    auto unmapped = rewrite_dependency_files(command, mirror, definition_path);
    if (!unmapped && run->status == 0) unmapped = rewrite_preprocessed_output(command, mirror);
    // An object beside a dependency file that is not there is rebuilt.
    if (unmapped && run->status == 0)
        for (const std::string& output : compile_outputs(command)) platform::remove_file(output);
    spool.copy_to_errors();
    if (unmapped) {
        print_error(*unmapped);
        return 1;
    }
    // Words that the compiler did not take may be another pack's.
    if (run->status != 0)
        print_line("xlatsrc-cc: note: " +
                   language.translated("the sources were read with {1} ({2})",
                                       {definition_path, language.translated(chosen.reason, {chosen.words[0],
                                                                                             chosen.words[1]})}));
    return run->status;
}

}  // namespace

int launch(const std::vector<std::string>& args) {
    try {
        const launcher_options options =
            parse_launcher_options(std::vector<std::string>(args.begin() + 1, args.end()));
        if (options.help) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (options.version) {
            std::puts("xlatsrc-cc 1.0");
            return 0;
        }
        if (options.command.empty()) {
            std::string text = usage;
            if (platform::line_end != "\n")
                for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
                    text.replace(at, 1, platform::line_end);
            print(text);
            return 1;
        }
        return launch_compile(options, args.front());
    } catch (const std::exception& failure) {
        print_error(failure.what());
        return 1;
    }
}

}  // namespace xlatsrc
