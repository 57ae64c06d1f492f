/*
 * Keeps a message as a tree of templates, fixed words and joined parts, and makes text of it only
 * when it is shown. Rendering goes depth first: arguments are rendered before the template that
 * holds them.
 */
#include "text/message_text.hpp"

namespace xlatsrc {

message_text::message_text(std::string_view english, std::vector<message_text> arguments)
    : kind_(kind::translated), words_(english), arguments_(std::move(arguments)) {}

message_text message_text::verbatim(std::string words) {
    message_text text;
    text.words_ = std::move(words);
    return text;
}

message_text message_text::joined(std::vector<message_text> parts) {
    message_text text;
    text.kind_ = kind::joined;
    text.arguments_ = std::move(parts);
    return text;
}

std::string message_text::shown(const translation& translate) const {
    std::vector<std::string> arguments;
    arguments.reserve(arguments_.size());
    for (const message_text& argument : arguments_) arguments.push_back(argument.shown(translate));
    switch (kind_) {
    case kind::verbatim: return words_;
    case kind::translated: return with_arguments(translate(words_), arguments);
    case kind::joined: break;
    }
    std::string out;
    for (const std::string& part : arguments) out += part;
    return out;
}

std::string message_text::english() const {
    // An identity translation, so the English text takes the same path as a translated one.
    return shown([](std::string_view english) { return std::string(english); });
}

std::string with_arguments(std::string_view text, std::span<const std::string> arguments) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a single digit from 1 to 9 counts, so "{10}" is copied as it stands. Inserted text
        // goes straight to `out` and is not scanned again: a "{1}" inside a file name survives.
        const std::size_t number = i + 2 < text.size() && text[i] == '{' && text[i + 2] == '}' &&
                                           text[i + 1] >= '1' && text[i + 1] <= '9'
                                       ? static_cast<std::size_t>(text[i + 1] - '0')
                                       : 0;
        if (number == 0 || number > arguments.size()) {
            out += text[i];
            continue;
        }
        out += arguments[number - 1];
        i += 2;
    }
    return out;
}

}  // namespace xlatsrc
