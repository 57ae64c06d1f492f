// The definition file, loaded once for a whole compile: its rules, their
// index, and the encodings that translating with it takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/definition_loader.hpp"
#include "tables/rule_index.hpp"
#include "text/char_class.hpp"
#include "text/locale.hpp"
#include "text/narrow.hpp"
#include "translate/unreadable_input.hpp"

namespace xlatsrc {

class definition {
public:
    // Loads the file at `path`; the sources are read in `startup`'s
    // encoding, of the locale `locale_name` that `locale_origin` named (as
    // input_reading has them). Throws std::runtime_error with the reader's message.
    definition(const std::string& path, const locale_info& startup, const locale_environment& environment,
               std::string locale_name = {}, std::string locale_origin = {});
    definition(const definition&) = delete;
    definition& operator=(const definition&) = delete;

    const encoding& input_encoding() const { return *startup_.enc; }
    // How a user's file with the byte-order mark `mark` is read.
    input_reading reading(byte_order_mark mark) const {
        return {mark == byte_order_mark::none ? startup_.enc : &utf8_encoding(), mark, locale_name_, locale_origin_};
    }
    const rule_index& rules() const { return loader_->rules(); }
    const narrow_encoder& output_encoder() const { return *output_encoder_; }
    const encoding& output_encoding() const { return *locale_.enc; }
    // The encoder of a user's file in `enc`: the locale's encoding, or UTF-8
    // for a file that a byte-order mark says is UTF-8 or UTF-16. The user's
    // words and lines are shown as their file has them.
    const narrow_encoder& encoder_of(const encoding& enc) const {
        return &enc == startup_.enc ? user_encoder_ : utf8_encoder_;
    }
    const char_classes& classes() const { return *classes_; }
    // The word rules in file order (the language server offers their keys).
    const word_table& words() const { return loader_->words(); }

private:
    locale_info startup_;
    std::string locale_name_;
    std::string locale_origin_;
    narrow_encoder user_encoder_;
    narrow_encoder utf8_encoder_{utf8_encoding()};
    locale_info locale_;
    std::optional<narrow_encoder> output_encoder_;
    std::optional<char_classes> classes_;
    std::optional<definition_loader> loader_;
};

// The definition file of a compile, and why it is that one.
struct chosen_definition {
    std::string path;    // absolute
    // For a note, in English with {1} and {2} for `words`: "named by {1}" with
    // "--def", "the pack that the name {1} asks for" with "main.de.c", ...
    std::string reason;
    std::string words[2];
};

// The definition file for a compile of `sources` (the user's spellings):
// `named` (--def, else XLATSRC_DEF), a path as any other file argument that
// falls back to the installed packs; else the pack that the sources' names
// ask for (NAME.LANG.c); else default.def. Throws std::runtime_error when a
// named file is nowhere, or when the sources ask for different packs.
chosen_definition choose_definition(const std::optional<std::string>& named, std::string_view named_by,
                                    const std::vector<std::string>& sources, const std::string& program);

}  // namespace xlatsrc
