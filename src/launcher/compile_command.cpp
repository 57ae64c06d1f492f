#include "launcher/compile_command.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "tables/definition_path.hpp"

namespace xlatsrc {

namespace {

// Launchers that run the command behind them: the compiler is the word after.
constexpr std::array launcher_names = {std::string_view("ccache"), std::string_view("distcc"),
                                       std::string_view("sccache"), std::string_view("icecc"),
                                       std::string_view("buildcache")};

// Options of GCC and Clang whose value is the next argument when it is not
// attached to them.
constexpr std::array options_with_value = {
    "-o", "-I", "-iquote", "-isystem", "-idirafter", "-include", "-imacros", "-iprefix",
    "-iwithprefix", "-iwithprefixbefore", "-isysroot", "-imultilib", "-MF", "-MT", "-MQ", "-x",
    "-D", "-U", "-L", "-l", "-Xlinker", "-Xassembler", "-Xpreprocessor", "-Xclang", "-u", "-T",
    "-z", "-aux-info", "--param", "-e", "-target", "-arch", "-MJ", "-ivfsoverlay", "-B",
    "-working-directory", "-serialize-diagnostics", "-dumpdir", "-dumpbase"};

constexpr std::array source_extensions = {".c", ".cc", ".cp", ".cxx", ".cpp", ".CPP", ".c++", ".C"};

constexpr bool windows_paths = native_path_style == path_style::windows;

std::string_view base_name(std::string_view path) {
    const auto slash = path.find_last_of(windows_paths ? "/\\" : "/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_source_name(std::string_view path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || path.substr(dot).find_first_of("/\\") != std::string_view::npos) return false;
    return std::find(source_extensions.begin(), source_extensions.end(), path.substr(dot)) !=
           source_extensions.end();
}

bool takes_value(std::string_view arg) {
    return std::find(options_with_value.begin(), options_with_value.end(), arg) != options_with_value.end();
}

// Whether -x names a language whose files are translated.
bool translated_language(std::string_view language) {
    return language == "c" || language == "c++" || language == "c-header" || language == "c++-header" ||
           language == "objective-c" || language == "objective-c++";
}

unsigned number_after(std::string_view arg, std::string_view prefix, unsigned fallback) {
    unsigned value = fallback;
    const auto digits = arg.substr(prefix.size());
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

std::optional<compiler_family> family_of(const std::string& program) {
    const auto named = [](std::string_view name) -> std::optional<compiler_family> {
        if (name.find("clang") != std::string_view::npos) return compiler_family::clang;
        if (name.find("gcc") != std::string_view::npos || name.find("g++") != std::string_view::npos)
            return compiler_family::gcc;
        return std::nullopt;
    };
    if (auto family = named(base_name(program))) return family;
    // "cc" and "c++" are links to one compiler or the other.
    std::filesystem::path found = program;
    if (base_name(program) == program) {
        const char* path = std::getenv("PATH");
        std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
        found.clear();
        while (!dirs.empty() && found.empty()) {
            const auto colon = dirs.find(windows_paths ? ';' : ':');
            const std::filesystem::path candidate =
                std::filesystem::path(dirs.substr(0, colon)) / program;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) found = candidate;
            dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        }
    }
    std::error_code error;
    const auto target = std::filesystem::canonical(found, error);
    if (error) return std::nullopt;
    return named(target.filename().string());
}

compile_command read_compile_command(std::vector<std::string> args) {
    compile_command command;
    command.args = std::move(args);
    const auto& words = command.args;
    while (command.compiler + 1 < words.size() &&
           std::find(launcher_names.begin(), launcher_names.end(), base_name(words[command.compiler])) !=
               launcher_names.end())
        ++command.compiler;
    if (command.compiler >= words.size()) return command;
    const auto family = family_of(words[command.compiler]);
    command.family = family.value_or(compiler_family::gcc);
    command.known_compiler = family.has_value();
    command.byte_columns = command.family == compiler_family::clang;

    bool translate_any = false;  // under -x c or -x c++
    bool explicit_language = false;
    for (std::size_t i = command.compiler + 1; i < words.size(); ++i) {
        const std::string_view arg = words[i];
        const bool separate = takes_value(arg) && i + 1 < words.size();
        const std::string_view value = separate ? std::string_view(words[i + 1]) : std::string_view();
        if (arg == "-I" || arg == "-iquote") {
            if (separate) (arg == "-I" ? command.include_dirs : command.quote_dirs).push_back({i + 1, 0});
        } else if (arg.starts_with("-I") && arg.size() > 2) {
            command.include_dirs.push_back({i, 2});
        } else if (arg.starts_with("-iquote") && arg.size() > 7) {
            command.quote_dirs.push_back({i, 7});
        } else if (arg == "-include" || arg == "-imacros") {
            if (separate) command.forced_includes.push_back(i + 1);
        } else if (arg == "-o") {
            if (separate) command.output = value;
        } else if (arg.starts_with("-o") && arg.size() > 2) {
            command.output = arg.substr(2);
        } else if (arg == "-MF") {
            if (separate) command.dependency_file = value;
        } else if (arg.starts_with("-MF") && arg.size() > 3) {
            command.dependency_file = arg.substr(3);
        } else if (arg == "-x") {
            if (separate) {
                explicit_language = value != "none";
                translate_any = translated_language(value);
            }
        } else if (arg.starts_with("-x") && arg.size() > 2) {
            explicit_language = arg.substr(2) != "none";
            translate_any = translated_language(arg.substr(2));
        } else if (arg == "-MD" || arg == "-MMD") {
            command.writes_dependencies = true;
        } else if (arg == "-MP") {
            command.phony_targets = true;
        } else if (arg == "-c" || arg == "-S" || arg == "-E") {
            command.compile_only = true;
        } else if (arg.starts_with("-fdiagnostics-color") || arg.starts_with("-fno-diagnostics-color") ||
                   arg == "-fcolor-diagnostics" || arg == "-fno-color-diagnostics") {
            command.colour_chosen = true;
        } else if (arg == "-fdiagnostics-column-unit=byte") {
            command.byte_columns = true;
        } else if (arg == "-fdiagnostics-column-unit=display") {
            command.byte_columns = command.family == compiler_family::clang;
        } else if (arg.starts_with("-ftabstop=")) {
            // GCC and Clang take 8 for 0 or anything over 100.
            const unsigned stop = number_after(arg, "-ftabstop=", 8);
            command.tab_stop = stop == 0 || stop > 100 ? 8 : stop;
        } else if (arg.starts_with("-fdiagnostics-column-origin=")) {
            command.column_origin = number_after(arg, "-fdiagnostics-column-origin=", 1);
        } else if (!arg.starts_with('-') || arg == "-") {
            if (arg != "-" && (explicit_language ? translate_any : is_source_name(arg)))
                command.sources.push_back(i);
        }
        if (separate) ++i;
    }
    return command;
}

}  // namespace xlatsrc
