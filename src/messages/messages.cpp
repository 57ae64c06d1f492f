/*
 * Loads the catalogues for the user's languages and looks messages up in them, falling back to the
 * English text. process_messages finds the directory beside the program and the languages in the
 * environment; the constructor then stores the parsed catalogues in order of preference, and the
 * lookups search them in that order.
 */
#include "messages/messages.hpp"

#include <algorithm>

#include "platform/platform.hpp"
#include "platform/whole_file.hpp"
#include "text/decoder.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

namespace {

// Far more than any catalogue of ours: a larger file is no catalogue.
constexpr std::size_t largest_catalogue = 4 << 20;

}  // namespace

messages::messages(const std::vector<std::string>& directories, const std::vector<std::string>& languages) {
    // Languages are the outer loop, so the first language from any directory comes before the
    // second language from the first directory.
    for (const std::string& language : languages)
        for (const std::string& directory : directories) {
            const platform::whole_file file =
                platform::read_whole_file(directory + "/" + language + "/LC_MESSAGES/xlatsrc.mo", largest_catalogue);
            if (!file.read) continue;
            if (auto catalogue = message_catalogue::parse(file.bytes))
                catalogues_.push_back({language, std::move(*catalogue)});
        }
}

// The view points into a stored catalogue or at the caller's own text, so it must not outlive
// either.
std::string_view messages::translation(std::string_view english) const {
    for (const loaded& entry : catalogues_)
        if (const std::string* found = entry.catalogue.find(english)) return *found;
    return english;
}

std::string messages::translated(std::string_view english, std::initializer_list<std::string_view> arguments) const {
    const std::vector<std::string> filled(arguments.begin(), arguments.end());
    // Arguments are filled in after the lookup, so the catalogue's key is the template with its
    // "{1}" still in it.
    return with_arguments(translation(english), filled);
}

std::string messages::shown(const message_text& text) const {
    return text.shown([this](std::string_view english) { return std::string(translation(english)); });
}

std::string messages::shown(const message_text& text, const encoding& enc) const {
    return text.shown([&](std::string_view english) { return in_encoding(translation(english), enc); });
}

std::string in_encoding(std::string_view text, const encoding& enc) {
    // Text of ASCII bytes alone is returned unchanged, without building an encoder.
    if (enc.kind == encoding_kind::utf8 || std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string out;
    narrow_encoder(enc).append(decode_leniently(utf8_encoding(), text), out);
    return out;
}

std::optional<std::string> catalogue_directory(const std::optional<std::string>& executable) {
    if (!executable) return std::nullopt;
    const std::size_t separator = executable->find_last_of(platform::windows_paths ? "\\/" : "/");
    if (separator == std::string::npos) return std::nullopt;
    // The separator is kept: "/opt/bin/tool" gives "/opt/bin/../share/locale".
    return executable->substr(0, separator + 1) + "../share/locale";
}

messages process_messages() {
    const std::optional<std::string> directory = catalogue_directory(platform::executable_path());
    if (!directory) return {};
    return messages({*directory}, message_languages(process_message_environment()));
}

}  // namespace xlatsrc
