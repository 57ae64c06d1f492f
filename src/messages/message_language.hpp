// Which catalogues speak to the user: chosen from the environment as
// gettext chooses for the compilers, the same on every platform.
#pragma once

#include <string>
#include <vector>

namespace xlatsrc {

// The variables that choose the messages' language, empty where unset.
struct message_environment {
    std::string language;     // LANGUAGE: a colon-separated list, first choice first
    std::string lc_all;       // LC_ALL
    std::string lc_messages;  // LC_MESSAGES
    std::string lang;         // LANG
};

// The catalogue names to try, in order ("de_AT", "de", "ru"): the entries
// of LANGUAGE, then the locale (LC_ALL, else LC_MESSAGES, else LANG), each
// without its ".codeset" and "@modifier", as ll_CC and then ll. Empty (the
// messages stay English) where the locale is "C" or "POSIX", which LANGUAGE
// does not override; a "C" entry of LANGUAGE ends the list.
std::vector<std::string> message_languages(const message_environment& environment);

// The variables as this process has them.
message_environment process_message_environment();

}  // namespace xlatsrc
