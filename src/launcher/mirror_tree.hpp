// The private tree of translated copies. A file of the user's is translated
// to `root/abs/D/name`, D the real path of its directory (as the system
// resolves it, so that nothing the user names can lead out of the root), and
// a path the compiler prints there is given back as the user spelled it.
// Only the user's own files are translated: the sources, and the headers in
// the user's directories (and below them); other headers are the compiler's.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/definition.hpp"
#include "text/message_text.hpp"
#include "translate/plain_translation.hpp"
#include "translate/reading_warnings.hpp"

namespace xlatsrc {

// One of the user's files and its translation.
struct translated_file {
    std::string spelling;  // the user's path
    const encoding* enc;   // the encoding it is read in
    std::string output;    // the translation
    word_trace trace;      // the user's text, decoded, and its words
    std::vector<std::size_t> input_lines;   // the unit where each line starts
    std::vector<std::size_t> output_lines;  // the byte where each line starts
    std::vector<reading_warning> warnings;  // of how it was read, as xlatsrc warns of them
};

// A file that cannot be translated, with xlatsrc's message, what was wrong
// and where: the line, and the text of that line before the place.
struct translation_error : std::runtime_error {
    translation_error(std::string file, std::size_t line, std::u16string line_units, const std::string& message,
                      std::string detail = {}, const encoding* enc = nullptr)
        : std::runtime_error(message), file(std::move(file)), line(line), line_units(std::move(line_units)),
          detail(std::move(detail)), enc(enc) {}
    std::string file;
    std::size_t line;             // from 1; 0 where the file could not be read at all
    std::u16string line_units;    // the line up to the point of failure
    std::string detail;
    const encoding* enc;          // the file's, where it was read
    message_text words;           // the message to translate, where it has one
};

// Where the compile's preprocessor looks for headers.
struct header_search {
    std::vector<std::string> quote_dirs;     // for quoted names, after the including file's directory
    std::vector<std::string> angle_dirs;     // then for both kinds, in order
    std::vector<std::string> macro_headers;  // names the command gives macros ("\"a.h\"", "<a.h>")
};

class mirror_tree {
public:
    // `user_dirs` are the directories whose files (and those below them) are
    // the user's, except those in the compiler's own `compiler_dirs` (and
    // below them) that lie deeper than every user directory they are in.
    mirror_tree(std::string root, const definition& rules, const std::vector<std::string>& user_dirs,
                const std::vector<std::string>& compiler_dirs = {});

    const std::string& root() const { return root_; }

    // Where a file's bytes come from before the file itself: the text that
    // `source` gives for a spelling (a language server's unsaved buffer).
    using text_source = std::function<std::optional<std::string>(const std::string& spelling)>;
    void read_first_from(text_source source) { source_ = std::move(source); }
    // Drops the translation of `spelling`, so that translate does it again.
    void forget(std::string_view spelling);
    // Makes the files in `dir` (and below it) the user's too.
    void add_user_dir(const std::string& dir);

    // Where the translation of the user's `spelling` goes; "" names the
    // current directory, as the mirror's directory with its slash. Empty
    // when the directory of `spelling` cannot be resolved.
    std::string mirror_of(std::string_view spelling) const;

    // The user's path for `printed`, a path that the compiler printed; nothing
    // when it is not in the mirror.
    std::optional<std::string> user_path(std::string_view printed) const;

    // Whether `spelling` names a file in the user's directories.
    bool is_users(std::string_view spelling) const;

    // Makes the mirror of `spelling`, an include directory, when it is the
    // user's and holds a translation; directory_mirror then names it.
    void add_directory(const std::string& spelling);
    // The mirror of an include directory that add_directory made, or nothing.
    std::optional<std::string> directory_mirror(const std::string& spelling) const;

    // Translates the user's file and the headers of the user's that it
    // includes, unless done before; throws translation_error. A header that
    // a macro names is found where a macro's whole value names it (here or
    // in `search`), or an operand of __has_include does.
    const translated_file& translate(const std::string& spelling, const header_search& search);
    const translated_file& translate(const std::string& spelling, std::vector<std::string> quote_dirs,
                                     std::vector<std::string> angle_dirs) {
        return translate(spelling, header_search{std::move(quote_dirs), std::move(angle_dirs), {}});
    }

    // The translated file whose mirror path the compiler printed, or null.
    const translated_file* find(std::string_view printed) const;

    const std::map<std::string, std::unique_ptr<translated_file>>& files() const { return files_; }

    // The mirror's directories with their slashes, each with the user's
    // spelling of it (empty for the current directory), as the user first
    // named it; other paths in the mirror are taken from the current
    // directory where they are below it, else as absolute paths.
    const std::map<std::string, std::string>& directory_spellings() const { return spellings_; }

    // The directories of the user's files that include a header outside the
    // user's directories by a quoted name, for the compiler to find it there.
    const std::vector<std::string>& outside_quote_dirs() const { return outside_quote_dirs_; }

private:
    const translated_file& translate_one(const std::string& spelling, const std::string& key,
                                         const header_search& search);
    std::optional<std::string> users_header(std::string_view name, const std::vector<std::string>& dirs) const;
    std::string key_of(std::string_view mirror_path) const;
    struct found_header {
        std::string spelling;
        bool possible;  // named only where a macro or __has_include may use it
    };
    std::vector<found_header> users_headers(const translated_file& file, const header_search& search);
    void add_spelling(const std::string& mirror_dir, std::string_view user_dir);
    std::string mirror_directory_of(const std::filesystem::path& real) const;
    void mirror_way(const std::string& base, std::string_view name);

    std::string root_;
    std::string cwd_;  // the mirror of the current directory, with its slash
    const definition& definition_;
    std::vector<std::filesystem::path> user_dirs_;  // real paths
    std::vector<std::filesystem::path> compiler_dirs_;  // real paths
    std::map<std::string, std::unique_ptr<translated_file>> files_;  // by the mirror path's normal form
    std::map<std::string, std::string> spellings_;  // a mirror directory with its slash: the user's
    std::map<std::string, std::string> directories_;  // an include directory: its mirror
    std::vector<std::string> outside_quote_dirs_;
    std::map<std::string, std::string> links_;  // a link that mirror_way made: the mirror it leads to
    text_source source_;
};

// The line starts of `text`: 0, and the place after each '\n'.
template <class Text>
std::vector<std::size_t> line_starts(const Text& text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

}  // namespace xlatsrc
