/*
 * Keeps translated copies of the user's sources on disk, with a compile_commands.json that names
 * the copies. translate takes a document through its build entry, its definition's tree and its
 * rewritten command; refresh later redoes the files whose modification time differs from the
 * recorded one. user_path, find and unmirrored lead back from mirror paths to the user's. Trees
 * are keyed by the address of the definition, so a definition must stay where it is as long as the
 * mirror is used.
 */
#include "lsp/header_mirror.hpp"

#include <algorithm>
#include <filesystem>

#include "launcher/compile_command.hpp"
#include "launcher/files.hpp"
#include "platform/process.hpp"

namespace xlatsrc {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string absolute_in(const std::string& directory, const std::string& path) {
    // An absolute path replaces the directory, a relative one is joined to it: "/build" and
    // "../src/a.c" give "/src/a.c". The work is on the text alone, so symbolic links are not
    // resolved.
    return (fs::path(directory) / path).lexically_normal().string();
}

}  // namespace

header_mirror::header_mirror(std::vector<std::string> user_dirs, std::optional<std::string> database_dir,
                             mirror_tree::text_source buffers)
    : user_dirs_(std::move(user_dirs)), named_database_dir_(std::move(database_dir)), buffers_(std::move(buffers)),
      held_("xlatsrc-lsp-" + std::to_string(platform::process_id())), database_dir_(held_.path()) {
    // No command is known yet, so this writes an empty list; the file is there before the first
    // document is translated.
    write_database();
}

header_mirror::tree& header_mirror::tree_of(const definition& rules) {
    auto& found = trees_[&rules];
    if (!found.files) {
        // One tree a definition file: the same header reads otherwise in another language.
        const std::string name = "t" + std::to_string(trees_.size());
        platform::make_directories_below(held_.path(), name);
        found.files = std::make_unique<mirror_tree>(held_.path() + "/" + name, rules, user_dirs_);
        found.files->read_first_from(buffers_);
    }
    return found;
}

std::string header_mirror::mirror_of(const std::string& path, const definition& rules) {
    return tree_of(rules).files->mirror_of(path);
}

// The pointer leads into databases_ and holds only until the same database is read again, so use
// it before the next call.
const database_entry* header_mirror::entry_of(const std::string& path) {
    const auto found = find_compilation_database(path, named_database_dir_);
    if (!found) return nullptr;
    auto& database = databases_[*found];
    const auto time = platform::modification_time(*found);
    if (!database.time || database.time != time) {
        database.entries = read_compilation_database(*found);
        // Set after the read: if reading throws, the old time stays and the next call tries again.
        database.time = time;
    }
    const std::string normal = fs::path(path).lexically_normal().string();
    for (const database_entry& entry : database.entries)
        if (entry.file == normal) return &entry;
    return nullptr;
}

std::optional<std::string> header_mirror::build_definition(const std::string& path) {
    const database_entry* entry = entry_of(path);
    return entry != nullptr ? entry->definition : std::nullopt;
}

header_search header_mirror::search_of(const database_entry* entry) const {
    if (entry == nullptr) return {};
    const compile_command command = read_compile_command(entry->args);
    header_search search;
    // Relative directories in a command count from the entry's own directory, not from where this
    // process runs.
    for (const std::string& dir : search_chain(command, true))
        search.quote_dirs.push_back(absolute_in(entry->directory, dir));
    for (const std::string& dir : search_chain(command, false))
        search.angle_dirs.push_back(absolute_in(entry->directory, dir));
    search.macro_headers = command.macro_headers;
    return search;
}

json header_mirror::mirrored_command(const std::string& path, const std::string& mirror_path,
                                     const database_entry* entry, mirror_tree& files) const {
    if (entry == nullptr) {
        // As clangd's own command for a file that no build names.
        return {{"directory", fs::path(path).parent_path().string()}, {"file", mirror_path},
                {"arguments", {"clang", mirror_path}}};
    }
    const compile_command command = read_compile_command(entry->args);
    std::vector<std::string> args;
    // Walks search_dirs in step with the arguments. It stops at an entry whose first_word is not
    // the current index, so the entries must be in rising order, with those that have no
    // first_word last.
    std::size_t next_dir = 0;
    const auto search_mirror = [&](const search_dir& dir) {
        const std::string absolute = absolute_in(entry->directory, dir.path);
        files.add_directory(absolute);
        if (const auto mirrored = files.directory_mirror(absolute)) {
            args.emplace_back(search_option(dir.kind));
            args.push_back(*mirrored);
        }
    };
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        const std::string& arg = command.args[i];
        // Both the position and the resolved path must match, so another source named in the same
        // command keeps its own path.
        const bool is_source = std::any_of(command.sources.begin(), command.sources.end(), [&](std::size_t source) {
            return source == i && absolute_in(entry->directory, arg) == entry->file;
        });
        if (is_source) {
            args.push_back(mirror_path);
            continue;
        }
        // The mirror's directory goes in ahead of the original word, which is kept.
        for (; next_dir < command.search_dirs.size() && command.search_dirs[next_dir].first_word == i; ++next_dir)
            search_mirror(command.search_dirs[next_dir]);
        args.push_back(arg);
    }
    // Directories that stem from no word of the command have no place in it to go before, and are
    // added after it.
    for (const search_dir& dir : command.search_dirs)
        if (!dir.first_word) search_mirror(dir);
    for (const std::string& dir : files.outside_quote_dirs()) {
        args.emplace_back("-iquote");
        args.push_back(dir);
    }
    return {{"directory", entry->directory}, {"file", mirror_path}, {"arguments", args}};
}

const translated_file& header_mirror::translate(const std::string& path, const definition& rules) {
    tree& found = tree_of(rules);
    mirror_tree& files = *found.files;
    // Must come before the translation, so that headers beside the document count as the user's.
    files.add_user_dir(fs::path(path).parent_path().string());
    const database_entry* entry = entry_of(path);
    // Kept in the tree as well, because refresh translates headers without a document at hand.
    found.search = search_of(entry);
    // Without this the tree could answer with the earlier translation; the headers are not
    // forgotten and need no new work.
    files.forget(path);
    const translated_file& file = files.translate(path, found.search);
    record_times(files);
    const std::string mirror_path = files.mirror_of(path);
    json command = mirrored_command(path, mirror_path, entry, files);
    auto& written = commands_[mirror_path];
    // A first command differs from the null just inserted. After that the database is rewritten
    // only when the command changes, not at each edit of the text.
    if (written != command) {
        written = command;
        changed_[mirror_path] = {{"workingDirectory", command["directory"]}, {"compilationCommand", command["arguments"]}};
        write_database();
    }
    return file;
}

void header_mirror::record_times(const mirror_tree& files) {
    for (const auto& [key, file] : files.files())
        if (!times_.contains(file->spelling)) times_[file->spelling] = platform::modification_time(file->spelling);
}

bool header_mirror::refresh(const std::optional<std::string>& also) {
    bool any = false;
    for (auto& [rules, found] : trees_) {
        mirror_tree& files = *found.files;
        // The names are gathered first, because forget and translate work on the very collection
        // that this loop walks.
        std::vector<std::string> again;
        for (const auto& [key, file] : files.files()) {
            // Comes before the buffer test, so the named file is done again even while it is open.
            if (also && file->spelling == *also) {
                again.push_back(file->spelling);
                continue;
            }
            // An open buffer is the file's text, whatever the disk says.
            if (buffers_(file->spelling)) continue;
            const auto recorded = times_.find(file->spelling);
            if (recorded != times_.end() && recorded->second == platform::modification_time(file->spelling)) continue;
            again.push_back(file->spelling);
        }
        for (const std::string& spelling : again) {
            any = true;
            // Erased so that record_times, which skips known files, takes the new time.
            times_.erase(spelling);
            files.forget(spelling);
            try {
                files.translate(spelling, found.search);
            } catch (const translation_error&) {
                // Gone or no text: the compiler's own error says so for the document.
                const std::string mirror_path = files.mirror_of(spelling);
                // The old copy has to go, or clangd would go on reading a header that can no
                // longer be translated.
                if (!mirror_path.empty()) platform::remove_file(mirror_path);
            }
        }
        record_times(files);
    }
    return any;
}

std::optional<std::string> header_mirror::user_path(std::string_view mirror_path) const {
    for (const auto& [rules, found] : trees_)
        if (auto user = found.files->user_path(mirror_path)) return user;
    return std::nullopt;
}

std::pair<const translated_file*, const definition*> header_mirror::find(std::string_view mirror_path) const {
    for (const auto& [rules, found] : trees_)
        if (const translated_file* file = found.files->find(mirror_path)) return {file, rules};
    return {nullptr, nullptr};
}

std::string header_mirror::unmirrored(std::string_view text) const {
    std::string out;
    for (std::size_t at = 0;;) {
        // For "ROOT/t1/abs/home/u/a.h" the root, "/t1" and the four characters of "/abs" are
        // skipped, and copying resumes at "/home/u/a.h". Where no such tail follows, the root
        // alone is dropped.
        const std::size_t next = text.find(held_.path(), at);
        if (next == std::string_view::npos) {
            out.append(text.substr(at));
            return out;
        }
        out.append(text.substr(at, next - at));
        at = next + held_.path().size();
        // ROOT/tN/abs/PATH is PATH.
        std::size_t tree_end = at;
        if (tree_end < text.size() && text[tree_end] == '/') ++tree_end;
        if (tree_end < text.size() && text[tree_end] == 't') {
            ++tree_end;
            while (tree_end < text.size() && text[tree_end] >= '0' && text[tree_end] <= '9') ++tree_end;
            if (text.substr(tree_end).starts_with("/abs")) at = tree_end + 4;
        }
    }
}

// Hands the changes over and leaves an empty object, so each is reported once. Several changes to
// one path between calls count as the last.
json header_mirror::take_changed_commands() { return std::exchange(changed_, json::object()); }

void header_mirror::write_database() {
    json entries = json::array();
    // The whole file is written from commands_, so the commands of documents translated earlier
    // stay in it.
    for (const auto& [mirror_path, command] : commands_) entries.push_back(command);
    write_file(database_dir_ + "/compile_commands.json", entries.dump(2));
}

}  // namespace xlatsrc
