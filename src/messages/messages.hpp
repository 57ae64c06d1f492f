// The programs' messages in the user's language: each written in English in
// the code, translated through the first catalogue that has it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/message_catalogue.hpp"
#include "messages/message_language.hpp"
#include "text/encoding.hpp"
#include "text/message_text.hpp"

namespace xlatsrc {

class messages {
public:
    // English throughout.
    messages() = default;
    // The catalogues "DIR/NAME/LC_MESSAGES/xlatsrc.mo" for each of `languages`
    // in each of `directories`, in that order; a file that is missing or no
    // catalogue is passed over.
    messages(const std::vector<std::string>& directories, const std::vector<std::string>& languages);

    // `english` in the first catalogue that translates it, else as it is
    // (UTF-8), with "{1}", "{2}"... replaced by `arguments`.
    std::string translated(std::string_view english, std::initializer_list<std::string_view> arguments = {}) const;
    // `text` with each of its templates translated so.
    std::string shown(const message_text& text) const;
    // The same with the templates written in `enc`; the words that are no
    // template stay as they are, in the encoding they came in.
    std::string shown(const message_text& text, const encoding& enc) const;

private:
    // `english` in the first catalogue that translates it, else as it is.
    std::string_view translation(std::string_view english) const;

    struct loaded {
        std::string language;
        message_catalogue catalogue;
    };
    std::vector<loaded> catalogues_;
};

// UTF-8 `text` in `enc`, as the lines of standard error are written there.
std::string in_encoding(std::string_view text, const encoding& enc);

// The directory of the catalogues of a program whose own file is
// `executable`: "../share/locale" from its directory, as the packs are
// found in "../share/xlatsrc"; nothing where `executable` is unknown.
std::optional<std::string> catalogue_directory(const std::optional<std::string>& executable);

// The messages of the running program, in the language its environment asks for.
messages process_messages();

}  // namespace xlatsrc
