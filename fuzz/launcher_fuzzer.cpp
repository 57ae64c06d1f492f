// Fuzz target: what the compiler launcher reads from others, with no process
// run: its own and the compiler's arguments, the dependency files the
// compiler writes and its diagnostics.
//
// Input: one selector byte, whose two low bits pick the part and whose other
// bits the part's variant; the rest is the part's text.
//   0  arguments, split at zero bytes: the launcher's options, then COMPILER ARG...
//   1  a dependency file; variant bits: the mirror's directory has a space,
//      the definition file's path needs escaping, -MP
//   2, 3  the compiler's standard error; variant bits: Clang (else GCC),
//      columns in bytes, tab stop 4, column origin 0
// In dependency files and diagnostics "@@" stands for the directory that
// holds the user's files (@@/s) and the mirror (@@/m), as in the seeds that
// fuzz/launcher/capture.sh records from the real compilers.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "fuzz_input.hpp"
#include "launcher/compile_command.hpp"
#include "launcher/definition.hpp"
#include "launcher/dependency_file.hpp"
#include "launcher/diagnostic_mapper.hpp"
#include "launcher/files.hpp"
#include "launcher/launcher_options.hpp"
#include "launcher/mirror_tree.hpp"
#include "text/encoding.hpp"

namespace xlatsrc::fuzz {
namespace {

constexpr std::string_view placeholder = "@@";

// The run's own directory, removed at exit: the user's files, their mirror
// and the compilers that PATH finds.
class private_directory {
public:
    private_directory() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            auto candidate = std::filesystem::temp_directory_path() /
                             ("xlatsrc-launcher-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) path_ = candidate.string();
        }
        if (path_.empty()) finding("cannot create a temporary directory");
    }
    private_directory(const private_directory&) = delete;
    private_directory& operator=(const private_directory&) = delete;
    ~private_directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string read_whole(const std::string& path) {
    const auto bytes = read_file(path);
    if (!bytes) finding("a fixture of fuzz/launcher cannot be read");
    return *bytes;
}

void write_whole(const std::string& path, std::string_view bytes) {
    if (!write_file(path, bytes)) finding("cannot write into the temporary directory");
}

// What every input shares, made once: the pack, the user's two files
// translated into the mirror, and compilers on PATH, some through links.
struct fixture {
    private_directory dir;
    definition rules{std::string(XLATSRC_SOURCE_DIR) + "/definitions/ru.def",
                     {"C.UTF-8", &utf8_encoding()}, {"C.UTF-8", 0}, " (the locale C.UTF-8)"};
    // The mirror's root, the user's directory (before the mirror reads
    // them) and the compilers' directory.
    bool laid_out = std::filesystem::create_directories(dir.path() + "/m") &&
                    std::filesystem::create_directories(dir.path() + "/s") &&
                    std::filesystem::create_directories(dir.path() + "/bin");
    mirror_tree mirror{dir.path() + "/m", rules, {dir.path() + "/s"}};
    std::size_t longest_line = 0;  // of the user's files, in bytes, tabs expanded

    fixture() {
        const std::string from = std::string(XLATSRC_SOURCE_DIR) + "/fuzz/launcher/";
        for (const char* name : {"main.c", "точка.h"}) {
            const std::string text = read_whole(from + name);
            write_whole(dir.path() + "/s/" + name, text);
            std::size_t line = 0;
            for (const char c : text) {
                line = c == '\n' ? 0 : line + (c == '\t' ? 8 : 1);
                longest_line = std::max(longest_line, line);
            }
        }
        mirror.translate(dir.path() + "/s/main.c", {}, {});
        if (mirror.files().size() != 2) finding("main.c no longer includes точка.h");
        const std::string bin = dir.path() + "/bin/";
        for (const char* compiler : {"gcc-12", "clang++-14", "c89"}) write_whole(bin + compiler, "");
        std::filesystem::create_symlink("gcc-12", bin + "cc");
        std::filesystem::create_symlink("clang++-14", bin + "c++");
        // A bare compiler name is looked up here only.
        setenv("PATH", bin.c_str(), 1);
    }
};

const fixture& the_fixture() {
    static const fixture made;
    return made;
}

std::string replaced(std::string_view text, std::string_view with) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(placeholder, at);
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos) return out;
        out.append(with);
        at = found + placeholder.size();
    }
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string_view::npos) return lines;
        at = end + 1;
    }
}

// ---- arguments

void check_index(const compile_command& command, std::size_t index, const char* what) {
    check(index > command.compiler && index < command.args.size(), what);
}

// Each index is inside the compiler's arguments, points where its kind of
// word stands, and names one word only once.
void check_words(const compile_command& command) {
    const auto& args = command.args;
    check(command.compiler < std::max<std::size_t>(args.size(), 1), "the compiler is outside the command");
    check(command.tab_stop >= 1, "a tab stop of 0");
    std::vector<std::size_t> all;
    for (std::size_t k = 0; k < command.sources.size(); ++k) {
        const std::size_t source = command.sources[k];
        check_index(command, source, "a source's index is outside the compiler's arguments");
        check(k == 0 || command.sources[k - 1] < source, "sources not in order, or one twice");
        check(!args[source].starts_with('-'), "an option taken for a source");
        all.push_back(source);
    }
    for (const path_argument& file : command.forced_includes) {
        check_index(command, file.index, "a forced include's index is outside the compiler's arguments");
        check(file.offset < std::max<std::size_t>(args[file.index].size(), 1), "a forced include past its word");
        all.push_back(file.index);
    }
    for (const search_dir& dir : command.search_dirs) {
        if (!dir.first_word) continue;
        check(dir.words >= 1 && *dir.first_word + dir.words <= args.size(),
              "a search directory's words are outside the command");
        check(*dir.first_word > command.compiler, "a search directory before the compiler");
        all.push_back(*dir.first_word + dir.words - 1);
    }
    std::sort(all.begin(), all.end());
    check(std::adjacent_find(all.begin(), all.end()) == all.end(), "one word taken as two kinds of path");
}

std::vector<std::size_t> shifted(std::vector<std::size_t> indices) {
    for (std::size_t& index : indices) ++index;
    return indices;
}

bool same_paths(const std::vector<path_argument>& a, const std::vector<path_argument>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const path_argument& x, const path_argument& y) {
        return x.index == y.index + 1 && x.offset == y.offset;
    });
}

bool same_dirs(const std::vector<search_dir>& a, const std::vector<search_dir>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const search_dir& x, const search_dir& y) {
        return x.path == y.path && x.kind == y.kind && x.words == y.words &&
               x.first_word.has_value() == y.first_word.has_value() && (!x.first_word || *x.first_word == *y.first_word + 1);
    });
}

// Behind one more launcher, the command reads the same, one word on.
void check_behind_launcher(const compile_command& command) {
    std::vector<std::string> behind = command.args;
    behind.insert(behind.begin(), "ccache");
    const compile_command again = read_compile_command(behind);
    check(again.compiler == command.compiler + 1 && again.family == command.family &&
              again.known_compiler == command.known_compiler && again.sources == shifted(command.sources) &&
              same_dirs(again.search_dirs, command.search_dirs) &&
              same_paths(again.forced_includes, command.forced_includes) && again.output == command.output &&
              again.dependency_file == command.dependency_file &&
              again.writes_dependencies == command.writes_dependencies &&
              again.phony_targets == command.phony_targets && again.compile_only == command.compile_only &&
              again.colour_chosen == command.colour_chosen && again.byte_columns == command.byte_columns &&
              again.tab_stop == command.tab_stop && again.column_origin == command.column_origin,
          "a launcher in front changes how the command reads");
}

void check_command(const std::vector<std::string>& args) {
    const compile_command command = read_compile_command(args);
    // Only a response file (@FILE) that can be read brings other words in.
    const bool names_response_file =
        std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg.starts_with('@'); });
    check(names_response_file || command.args == args, "reading the command changed its words");
    check_words(command);
    if (!args.empty()) check_behind_launcher(command);
}

// The options written out again in their "--name=VALUE" form read the same.
void check_options_again(const launcher_options& options) {
    std::vector<std::string> args;
    if (options.help) args.push_back("--help");
    if (options.version) args.push_back("--version");
    if (options.definition) args.push_back("--def=" + *options.definition);
    if (options.locale) args.push_back("--locale=" + *options.locale);
    if (options.keep) args.push_back("--keep=" + *options.keep);
    args.push_back("--");
    args.insert(args.end(), options.command.begin(), options.command.end());
    const launcher_options again = parse_launcher_options(args);
    check(again.help == options.help && again.version == options.version && again.definition == options.definition &&
              again.locale == options.locale && again.keep == options.keep && again.command == options.command,
          "the options read differently when written out again");
}

void fuzz_arguments(std::string_view text) {
    std::vector<std::string> args;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        args.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (text.empty()) args.clear();
    check_command(args);
    launcher_options options;
    try {
        options = parse_launcher_options(args);
    } catch (const std::runtime_error& failure) {
        const std::string_view message = failure.what();
        check(message.starts_with("unknown option ") || message.starts_with("option "), failure.what());
        return;
    }
    check(options.command.size() <= args.size() &&
              std::equal(options.command.rbegin(), options.command.rend(), args.rbegin()),
          "the compiler's command is not the end of the arguments");
    check_options_again(options);
    check_command(options.command);
}

// ---- dependency files

// A path as make reads it in a rule.
std::string make_escaped(std::string_view path) {
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

bool continues(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line.ends_with('\\');
}

// The lines of the first rule: up to the first that does not go on with a
// backslash (before the line end, which may be CR LF).
std::vector<std::string_view> first_rule(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> rule;
    for (const std::string_view line : lines) {
        rule.push_back(line);
        if (!continues(line)) break;
    }
    return rule;
}

// Whether `mapped` is `line`, or `line` gone on with a backslash (before its
// CR, or with the CR that lines added elsewhere end with), or, for the last
// line, which had no line end, `line` given one.
bool kept_line(std::string_view mapped, std::string_view line, bool last) {
    if (mapped == line || (last && mapped.size() == line.size() + 1 && mapped.starts_with(line) && mapped.ends_with('\r')))
        return true;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!mapped.starts_with(line)) return false;
    mapped.remove_prefix(line.size());
    return mapped == " \\" || mapped == " \\\r";
}

// Whether each line of `lines` that names nothing in the mirror is in `mapped`, in order.
bool keeps_lines(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& mapped,
                 std::string_view mirror) {
    std::size_t next = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (line.find(mirror) != std::string_view::npos) continue;
        while (next < mapped.size() && !kept_line(mapped[next], line, k + 1 == lines.size())) ++next;
        if (next == mapped.size()) {
            std::fprintf(stderr, "lost line %zu: \"%.*s\"\n", k + 1, static_cast<int>(line.size()), line.data());
            return false;
        }
        ++next;
    }
    return true;
}

void fuzz_dependencies(std::uint8_t variant, std::string_view text) {
    const std::string base = variant & 1 ? "/tmp/xlatsrc fuzz" : "/tmp/xlatsrc-fuzz";
    const std::string definition_path = variant & 2 ? "/home/me/my defs/#ru$.def" : "/usr/share/xlatsrc/ru.def";
    const bool phony = (variant & 4) != 0;
    const mirror_tree mirror(base + "/m", the_fixture().rules, {});
    const std::string input = replaced(text, make_escaped(base));
    const std::string escaped_mirror = make_escaped(mirror.root());
    const auto mapped = map_dependencies(input, mirror, definition_path, phony);
    if (!mapped) {
        check(input.find(escaped_mirror) == std::string::npos, "a dependency file of the mirror left as it was");
        return;
    }
    const std::string definition = make_escaped(definition_path);
    check(mapped->size() <= input.size() + 2 * definition.size() + 16, "the dependency file grew");
    const auto lines = lines_of(input);
    const auto out_lines = lines_of(*mapped);
    check(keeps_lines(lines, out_lines, escaped_mirror), "a line that named no file of the mirror was lost");
    // The definition file is one more prerequisite of the first rule, which
    // keeps every prerequisite it had.
    const auto rule = first_rule(lines);
    const auto out_rule = first_rule(out_lines);
    check(std::any_of(out_rule.begin(), out_rule.end(),
                      [&](std::string_view line) { return line == " " + definition || line == " " + definition + "\r"; }),
          "the definition file is not in the first rule");
    check(keeps_lines(rule, out_rule, escaped_mirror), "the first rule lost a prerequisite");
    if (phony)
        check(mapped->ends_with("\n" + definition + ":\n") || mapped->ends_with("\n" + definition + ":\r\n"),
              "-MP gave the definition file no rule");
}

// ---- diagnostics

bool has_quotation_mark(std::string_view text) {
    for (const std::string_view mark : {"\xE2\x80\x98", "\xE2\x80\x99", "\xC2\xAB", "\xC2\xBB", "\xE2\x80\x9E",
                                        "\xE2\x80\x9C", "\xE2\x80\x9D", "'", "\""})
        if (text.find(mark) != std::string_view::npos) return true;
    return false;
}

void fuzz_diagnostics(std::uint8_t variant, std::string_view text) {
    const fixture& made = the_fixture();
    diagnostic_style style;
    style.family = variant & 1 ? compiler_family::clang : compiler_family::gcc;
    style.columns.bytes = (variant & 2) != 0;
    style.columns.tab_stop = variant & 4 ? 4 : 8;
    style.column_origin = variant & 8 ? 0 : 1;
    const std::string input = replaced(text, made.dir.path());
    diagnostic_mapper mapper(made.mirror, made.rules, style);
    const std::string mapped = mapper.map(input);

    check(std::count(mapped.begin(), mapped.end(), '\n') == std::count(input.begin(), input.end(), '\n'),
          "mapping diagnostics changed their lines");
    // A quoted line becomes the user's line, a marker may move to its end
    // and a word of the translation inside quotes becomes the user's.
    const std::size_t lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
    check(mapped.size() <= 4 * input.size() + lines * (2 * made.longest_line + 32),
          "mapped diagnostics grew past their bound");
    // Words in quotes and in a template's context ("[with T = ...]") are
    // the user's wherever the diagnostic stands: a library's header names
    // the user's types too.
    // The mapper reads a line with its colour codes taken out, which may
    // join a mirror's path that the codes split.
    if (input.find(made.mirror.root()) == std::string::npos && !has_quotation_mark(input) &&
        input.find("[with ") == std::string::npos && input.find('\x1b') == std::string::npos)
        check(mapped == input, "diagnostics that name nothing of the mirror changed");
}

}  // namespace
}  // namespace xlatsrc::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xlatsrc::fuzz::the_fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace xlatsrc::fuzz;
    fuzz_input input(data, size);
    const std::uint8_t selector = input.byte();
    const auto variant = static_cast<std::uint8_t>(selector >> 2);
    switch (selector & 3) {
    case 0:
        fuzz_arguments(input.rest());
        break;
    case 1:
        fuzz_dependencies(variant, input.rest());
        break;
    default:
        fuzz_diagnostics(variant, input.rest());
        break;
    }
    return 0;
}
