// The private tree of translated copies. A file the user names as `p`
// (relative to the current directory `cwd`, or absolute) is translated to
// `root/rel/cwd/p` or `root/abs/p`: relative paths between the user's files
// hold in the mirror, and a path the compiler prints there, with the prefix
// taken off, is the user's path as the compiler would have printed it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/definition.hpp"
#include "translate/plain_translation.hpp"

namespace xlatsrc {

// One of the user's files and its translation.
struct translated_file {
    std::string spelling;  // the user's path
    const encoding* enc;   // the encoding it is read in
    std::string output;    // the translation
    word_trace trace;      // the user's text, decoded, and its words
    std::vector<std::size_t> input_lines;   // the unit where each line starts
    std::vector<std::size_t> output_lines;  // the byte where each line starts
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
};

class mirror_tree {
public:
    mirror_tree(std::string root, std::string cwd, const definition& rules)
        : root_(std::move(root)), cwd_(std::move(cwd)), definition_(rules) {}

    const std::string& root() const { return root_; }

    // Where the translation of the user's `spelling` goes.
    std::string mirror_of(std::string_view spelling) const;

    // The user's path for `printed`, a path that the compiler printed; nothing
    // when it is not in the mirror.
    std::optional<std::string> user_path(std::string_view printed) const;

    // Translates the user's file and the headers it includes from the user's
    // directories, unless done before; throws translation_error.
    const translated_file& translate(const std::string& spelling, const std::vector<std::string>& quote_dirs,
                                     const std::vector<std::string>& include_dirs);

    // The translated file whose mirror path the compiler printed, or null.
    const translated_file* find(std::string_view printed) const;

    const std::map<std::string, std::unique_ptr<translated_file>>& files() const { return files_; }

private:
    const translated_file& translate_one(const std::string& spelling, const std::string& key);
    std::string key_of(std::string_view mirror_path) const;

    std::string root_;
    std::string cwd_;
    const definition& definition_;
    std::map<std::string, std::unique_ptr<translated_file>> files_;  // by the mirror path's normal form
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
