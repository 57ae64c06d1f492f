// What clangd reads instead of the user's files: each open document and the
// native headers it includes translated into a mirror tree (one a definition
// file), and each document's compile command, taken from the build's
// compile_commands.json and given the mirror's paths, in the mirror's own
// compile_commands.json, the one clangd is pointed at.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher/definition.hpp"
#include "launcher/mirror_tree.hpp"
#include "lsp/compilation_database.hpp"
#include "platform/mirror_directory.hpp"
#include "platform/platform.hpp"

namespace xlatsrc {

class header_mirror {
public:
    // A mirror in a private temporary directory, gone with the object;
    // `user_dirs` hold the user's headers (the documents' directories are
    // added), `database_dir` is where the build's compile_commands.json is
    // when the editor names it; `buffers` gives the unsaved text of a file
    // that the editor has open. Throws std::runtime_error.
    header_mirror(std::vector<std::string> user_dirs, std::optional<std::string> database_dir,
                  mirror_tree::text_source buffers);

    // The directory of the compile_commands.json that clangd reads.
    const std::string& database_dir() const { return database_dir_; }

    // The mirror path of the absolute `path`, empty where there is none (the
    // file's directory does not exist).
    std::string mirror_of(const std::string& path, const definition& rules);

    // Translates the document at the absolute `path` again (the user's
    // headers it includes unless done before) and its compile command; its
    // translation. Throws translation_error, and std::runtime_error for a
    // compile_commands.json that cannot be read.
    const translated_file& translate(const std::string& path, const definition& rules);

    // The translations of the definition file `rules`.
    const mirror_tree& translations(const definition& rules) { return *tree_of(rules).files; }

    // The definition file that the build's command for `path` names
    // (xlatsrc-cc --def), or nothing. Throws std::runtime_error for a
    // compile_commands.json that cannot be read.
    std::optional<std::string> build_definition(const std::string& path);

    // The user's path of a path in the mirror, or nothing.
    std::optional<std::string> user_path(std::string_view mirror_path) const;
    // The translated file at `mirror_path` and its definition file, or nulls.
    std::pair<const translated_file*, const definition*> find(std::string_view mirror_path) const;
    // `text` with every mirror path in it the user's.
    std::string unmirrored(std::string_view text) const;

    // Translates again each header whose file changed on disk (or went) since
    // it was translated, and the one at `also` (whose editor buffer was
    // closed or changed); whether any was.
    bool refresh(const std::optional<std::string>& also = std::nullopt);

    // The commands written since the last call: each mirror path with its
    // command, as clangd's compilationDatabaseChanges setting has them.
    nlohmann::json take_changed_commands();

private:
    struct tree {
        std::unique_ptr<mirror_tree> files;
        header_search search;  // the last document's, for headers translated again
    };
    tree& tree_of(const definition& rules);
    header_search search_of(const database_entry* entry) const;
    nlohmann::json mirrored_command(const std::string& path, const std::string& mirror_path,
                                    const database_entry* entry, mirror_tree& files) const;
    // The build's entry for `path`, its compile_commands.json read again when it changed.
    const database_entry* entry_of(const std::string& path);
    void record_times(const mirror_tree& files);
    void write_database();

    std::vector<std::string> user_dirs_;
    std::optional<std::string> named_database_dir_;
    mirror_tree::text_source buffers_;
    platform::mirror_directory held_;
    std::string database_dir_;
    std::map<const definition*, tree> trees_;
    std::map<std::string, std::optional<platform::file_time>> times_;  // of each translated file, by path
    struct read_database {
        std::optional<platform::file_time> time;
        std::vector<database_entry> entries;
    };
    std::map<std::string, read_database> databases_;  // by path
    std::map<std::string, nlohmann::json> commands_;  // by mirror path, as written
    nlohmann::json changed_ = nlohmann::json::object();
};

}  // namespace xlatsrc
