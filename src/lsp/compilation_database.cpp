/*
 * Locates the compile_commands.json that applies to a source and turns its entries into a
 * directory, a file and an argument list. Paths are joined and normalized, and a launcher in front
 * of the compiler is parsed away, with its definition kept apart. A search without a result is no
 * error, but reading throws on the first bad entry, so one of them rejects the whole database.
 */
#include "lsp/compilation_database.hpp"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "launcher/files.hpp"
#include "launcher/launcher_options.hpp"
#include "launcher/response_file.hpp"

namespace xlatsrc {

namespace {

namespace fs = std::filesystem;

// The error_code form does not throw: a path that cannot be examined counts as no file.
bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Whether `program` names xlatsrc-cc (with a directory, or Windows' suffix).
bool is_launcher(const std::string& program) {
    std::string name = fs::path(program).filename().string();
    if (name.ends_with(".exe")) name.resize(name.size() - 4);
    return name == "xlatsrc-cc";
}

}  // namespace

std::optional<std::string> find_compilation_database(const std::string& source,
                                                     const std::optional<std::string>& named_dir) {
    // A named directory settles the matter: without the file there, the source's parents are not
    // searched.
    if (named_dir) {
        fs::path named = fs::path(*named_dir) / "compile_commands.json";
        if (is_file(named)) return named.string();
        return std::nullopt;
    }
    // For /a/b/c.cpp this looks in /a/b, /a/b/build, /a, /a/build, / and /build. The root is its
    // own parent, which ends the loop.
    for (fs::path dir = fs::path(source).parent_path();; dir = dir.parent_path()) {
        for (const fs::path& candidate : {dir / "compile_commands.json", dir / "build" / "compile_commands.json"})
            if (is_file(candidate)) return candidate.string();
        if (dir == dir.parent_path() || dir.empty()) return std::nullopt;
    }
}

std::vector<database_entry> read_compilation_database(const std::string& path) {
    const auto text = read_file(path);
    if (!text) throw std::runtime_error(path + ": cannot be read");
    // With exceptions turned off, malformed JSON gives a discarded value, which is no array and so
    // fails the check below.
    const auto entries = nlohmann::json::parse(*text, nullptr, false);
    if (!entries.is_array()) throw std::runtime_error(path + ": no JSON array of compile commands");
    std::vector<database_entry> out;
    for (const auto& entry : entries) {
        if (!entry.is_object() || !entry.contains("directory") || !entry["directory"].is_string() ||
            !entry.contains("file") || !entry["file"].is_string())
            throw std::runtime_error(path + ": an entry without its directory or file");
        database_entry read;
        // Joining paths lets an absolute "directory" replace the left side, while a relative one
        // counts from where the database lies.
        const fs::path directory = fs::path(path).parent_path() / entry["directory"].get<std::string>();
        read.directory = directory.lexically_normal().string();
        // Normalizing keeps a trailing slash, so "/src/out/" and "/src/out" would differ as
        // strings; the root keeps its slash.
        if (read.directory.size() > 1 && read.directory.ends_with('/')) read.directory.pop_back();
        read.file = (directory / entry["file"].get<std::string>()).lexically_normal().string();
        if (entry.contains("arguments") && entry["arguments"].is_array()) {
            for (const auto& arg : entry["arguments"])
                if (arg.is_string()) read.args.push_back(arg.get<std::string>());
        } else if (entry.contains("command") && entry["command"].is_string()) {
            read.args = response_file_words(entry["command"].get<std::string>());
        } else {
            throw std::runtime_error(path + ": the entry of " + read.file + " has no command");
        }
        if (!read.args.empty() && is_launcher(read.args.front())) {
            try {
                launcher_options options =
                    parse_launcher_options(std::vector<std::string>(read.args.begin() + 1, read.args.end()));
                read.args = std::move(options.command);
                // A path from the command's directory; else a pack's name, as xlatsrc-cc finds it.
                if (options.definition)
                    read.definition = is_file(directory / *options.definition)
                                          ? (directory / *options.definition).lexically_normal().string()
                                          : *options.definition;
            } catch (const std::runtime_error& failure) {
                throw std::runtime_error(path + ": the command of " + read.file + ": " + failure.what());
            }
        }
        // Checked after the launcher is taken off, so that a command with nothing left behind it
        // is refused too.
        if (read.args.empty()) throw std::runtime_error(path + ": the entry of " + read.file + " has no command");
        out.push_back(std::move(read));
    }
    return out;
}

}  // namespace xlatsrc
