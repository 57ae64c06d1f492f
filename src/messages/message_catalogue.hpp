// A compiled gettext catalogue (.mo): the translation of each English
// message, read from the file's bytes in either byte order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace xlatsrc {

class message_catalogue {
public:
    // The catalogue in `bytes`; nothing where they are no whole .mo file
    // (a wrong magic or revision, a table or string past the end) or the
    // catalogue is in another character set than UTF-8.
    static std::optional<message_catalogue> parse(std::string_view bytes);

    // The translation of `english` (UTF-8); null where the catalogue has none.
    const std::string* find(std::string_view english) const;

private:
    std::map<std::string, std::string, std::less<>> translations_;
};

}  // namespace xlatsrc
