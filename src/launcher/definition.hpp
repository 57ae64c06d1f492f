// The definition file, loaded once for a whole compile: its rules, their
// index, and the encodings that translating with it takes.
#pragma once

#include <optional>
#include <string>

#include "tables/rule_index.hpp"
#include "tables/rules.hpp"
#include "text/char_class.hpp"
#include "text/locale.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

class definition {
public:
    // Loads the file at `path`; the sources are read in `startup`'s
    // encoding. Throws std::runtime_error with the reader's message.
    definition(const std::string& path, const locale_info& startup, const locale_environment& environment);
    definition(const definition&) = delete;
    definition& operator=(const definition&) = delete;

    const encoding& input_encoding() const { return *startup_.enc; }
    const rule_index& rules() const { return *rules_; }
    const narrow_encoder& output_encoder() const { return *output_encoder_; }
    const encoding& output_encoding() const { return *locale_.enc; }
    // The user's own encoding, in which their words are shown.
    const narrow_encoder& user_encoder() const { return user_encoder_; }
    const char_classes& classes() const { return *classes_; }

private:
    locale_info startup_;
    narrow_encoder user_encoder_;
    locale_info locale_;
    std::optional<narrow_encoder> output_encoder_;
    std::optional<char_classes> classes_;
    char_table chars_;
    word_table words_;
    std::optional<rule_index> rules_;
};

// The path of the definition file to use: `name` when it names a file from
// the current directory, else where xlatsrc looks for it (beside the program
// `program`, then in the installation's data directory); nothing when no
// place holds it.
std::optional<std::string> find_definition(const std::string& program, const std::string& name,
                                           bool look_in_current_directory);

}  // namespace xlatsrc
