/*
 * Finds a compiler's own header directories by running it verbosely, and keeps the answer in a
 * small text file. compiler_directories ties the steps together: it identifies the compiler's
 * file, looks for a cache file under a hash of that identity, and asks the compiler when the file
 * is absent or does not fit. The reader and the writer of the cache share one layout: header,
 * identity, one directory a line, then "end".
 */
#include "launcher/compiler_directories.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "launcher/compile_command.hpp"
#include "launcher/files.hpp"
#include "platform/platform.hpp"
#include "platform/process.hpp"

namespace xlatsrc {

namespace {

// The first line of a cache file must equal this exactly, so changing it makes files of the old
// layout be asked for again.
constexpr std::string_view cache_header = "xlatsrc-cc compiler directories 1";

std::string_view without_line_end(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The lines are views into text, which must outlive them. A line end at the very end adds no empty
// line: "a\n" gives one line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(without_line_end(text.substr(0, end)));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string cache_file(const std::string& cache, const std::string& identity, bool cplusplus) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash
    // where char is signed.
    for (const char c : identity) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    // The longest name takes 14 + 16 + 1 + 3 characters and the closing null, 35 in all.
    char name[48];
    std::snprintf(name, sizeof name, "compiler-dirs-%016llx-%s", static_cast<unsigned long long>(hash),
                  cplusplus ? "c++" : "c");
    return cache + (platform::windows_paths ? "\\" : "/") + name;
}

// The directories that the cache file's `text` holds for `identity`;
// nothing where it holds another compiler's or is not whole.
std::optional<std::vector<std::string>> cached_dirs(std::string_view text, const std::string& identity) {
    const std::vector<std::string_view> lines = lines_of(text);
    // Three lines are the least: header, identity and "end", which is a compiler that lists no
    // directory. The identity is compared in full because two identities can share a hash, and
    // "end" with its line end shows that the file was not cut short.
    if (lines.size() < 3 || lines[0] != cache_header || lines[1] != identity || lines.back() != "end" ||
        !text.ends_with('\n'))
        return std::nullopt;
    // Copies the lines between the identity and "end" into strings, so the result does not depend
    // on text.
    return std::vector<std::string>(lines.begin() + 2, lines.end() - 1);
}

// The directories that `compiler` lists, asked with the include variables
// left out of its environment: those name the user's directories, not its own.
std::optional<std::vector<std::string>> asked_dirs(const std::string& compiler, bool cplusplus) {
    const std::string null_device = platform::windows_paths ? "NUL" : "/dev/null";
    std::string errors;
    std::string failure;
    const auto run = platform::run_compiler(
        {compiler, cplusplus ? "-xc++" : "-xc", "-E", "-v", "-o", null_device, null_device},
        [&](std::string_view piece) { errors += piece; }, failure,
        {"CPATH", "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH"});
    if (!run) return std::nullopt;
    return listed_search_dirs(errors);
}

}  // namespace

std::vector<std::string> listed_search_dirs(std::string_view verbose_output) {
    std::vector<std::string> dirs;
    bool listing = false;
    for (std::string_view line : lines_of(verbose_output)) {
        // The list for quoted names has a heading of its own that does not match, so its
        // directories are left out.
        if (line.starts_with("#include <...> search starts here:")) {
            listing = true;
        } else if (line.starts_with("End of search list.")) {
            listing = false;
        } else if (listing && line.starts_with(' ')) {
            line.remove_prefix(line.find_first_not_of(' '));
            constexpr std::string_view framework = " (framework directory)";
            if (line.ends_with(framework)) line.remove_suffix(framework.size());
            if (!line.empty()) dirs.emplace_back(line);
        }
    }
    return dirs;
}

std::optional<std::string> cache_directory() {
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset.
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
    if (platform::windows_paths) {
        if (const auto local = variable("LOCALAPPDATA")) return *local + "\\xlatsrc";
        return std::nullopt;
    }
    // A relative XDG_CACHE_HOME is passed over in favour of HOME, as it would move with the
    // current directory.
    if (const auto xdg = variable("XDG_CACHE_HOME"); xdg && xdg->starts_with('/')) return *xdg + "/xlatsrc";
    if (const auto home = variable("HOME")) return *home + "/.cache/xlatsrc";
    return std::nullopt;
}

std::optional<std::string> compiler_identity(const std::string& program_file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::filesystem_path(program_file), error);
    const auto time = platform::modification_time(program_file);
    // The identity has to fit on one line of the cache file, so a path with a line break gets none
    // and is never cached.
    if (error || !time || program_file.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return program_file + '\t' + std::to_string(size) + '\t' + std::to_string(time->seconds) + '.' +
           std::to_string(time->fraction);
}

std::vector<std::string> compiler_directories(const std::string& compiler, bool cplusplus,
                                              const std::optional<std::string>& cache) {
    const auto file = program_file(compiler);
    const auto identity = file ? compiler_identity(*file) : std::nullopt;
    // With no identity or no cache directory, the compiler is run at each call.
    if (!identity || !cache) return asked_dirs(compiler, cplusplus).value_or(std::vector<std::string>{});
    const std::string path = cache_file(*cache, *identity, cplusplus);
    if (const auto text = read_file(path))
        if (auto dirs = cached_dirs(*text, *identity)) return std::move(*dirs);
    const auto dirs = asked_dirs(compiler, cplusplus);
    // A run that failed is not kept, so the next call tries again; an empty list from a run that
    // worked is kept.
    if (!dirs) return {};
    std::string text = std::string(cache_header) + '\n' + *identity + '\n';
    for (const std::string& dir : *dirs) text += dir + '\n';
    text += "end\n";
    std::error_code error;
    // A failure here is not examined: the directories are already known and are returned either
    // way.
    std::filesystem::create_directories(platform::filesystem_path(*cache), error);
    write_file(path, text);  // where it cannot be kept, it is asked again next time
    return *dirs;
}

}  // namespace xlatsrc
