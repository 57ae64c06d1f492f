/*
 * Turns the locale variables into an ordered list of catalogue names without duplicates.
 * process_message_environment reads the process's variables; message_languages works on the values
 * it is given, so its result depends on nothing else.
 */
#include "messages/message_language.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace xlatsrc {

namespace {

bool is_untranslated(std::string_view name) { return name == "C" || name == "POSIX"; }

// Appends `name` as ll_CC and ll, without its codeset and modifier.
void add_name(std::string_view name, std::vector<std::string>& names) {
    // "de_AT.UTF-8@euro" is cut to "de_AT", which then yields "de_AT" and "de".
    name = name.substr(0, name.find_first_of(".@"));
    if (is_untranslated(name)) return;  // C.UTF-8 speaks English too
    const auto add = [&](std::string_view candidate) {
        // A repeated name keeps its first, more preferred place.
        if (!candidate.empty() && std::find(names.begin(), names.end(), candidate) == names.end())
            names.emplace_back(candidate);
    };
    add(name);
    add(name.substr(0, name.find('_')));
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, which a std::string must not be built from.
    return value != nullptr ? value : "";
}

}  // namespace

std::vector<std::string> message_languages(const message_environment& environment) {
    const std::string& locale = !environment.lc_all.empty()        ? environment.lc_all
                                : !environment.lc_messages.empty() ? environment.lc_messages
                                                                   : environment.lang;
    std::vector<std::string> names;
    if (is_untranslated(locale)) return names;
    std::string_view list = environment.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        // Returns without adding the locale: "de:C:fr" gives just "de".
        if (is_untranslated(entry)) return names;
        add_name(entry, names);
        // The last entry needs its own case: npos + 1 is 0, which would start the same list again
        // without end.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    add_name(locale, names);
    return names;
}

message_environment process_message_environment() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

}  // namespace xlatsrc
