// A message for the user, kept in English by the libraries and translated
// by the program that shows it: a template whose "{1}", "{2}"... stand for
// its arguments, each a message itself or words shown as they are.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

class message_text {
public:
    // A translation for one English template, or the template itself where none.
    using translation = std::function<std::string(std::string_view english)>;

    message_text() = default;
    // The template `english` (a literal marked with to_translate) with `arguments`.
    message_text(std::string_view english, std::vector<message_text> arguments = {});
    // `words` shown as they are, never translated (a file name, a number).
    static message_text verbatim(std::string words);
    // `parts` one after the other, each translated by itself.
    static message_text joined(std::vector<message_text> parts);

    // The text with each template put through `translate`.
    std::string shown(const translation& translate) const;
    // The text in English.
    std::string english() const;
    bool empty() const { return words_.empty() && arguments_.empty(); }

private:
    enum class kind { translated, verbatim, joined };
    kind kind_ = kind::verbatim;
    std::string words_;
    std::vector<message_text> arguments_;
};

// Marks `english` as a message that is translated where it is shown, for
// the catalogues' template (tools/messages_template.sh).
constexpr std::string_view to_translate(std::string_view english) { return english; }

// `text` with "{1}", "{2}"... replaced by `arguments`; a number beyond them stays as it is.
std::string with_arguments(std::string_view text, std::span<const std::string> arguments);

}  // namespace xlatsrc
