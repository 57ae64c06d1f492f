// The search for the definition file in its places, and what the user is
// told when it is in none of them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/diagnostic.hpp"
#include "driver/input_file.hpp"

namespace xlatsrc {

// Where the definition file was looked for, and where it was found.
struct definition_search {
    std::string name;
    std::vector<std::pair<std::string, std::string>> tried;  // path, why it did not open
    std::optional<std::string> found;
};

// Opens `definition` on the first of the places of `name` (definition_candidates
// for the program path `program`) that can be opened.
definition_search open_definition(input_file& definition, std::string_view program, std::string name);

// Every place tried, with the system's reason, and the definition files of
// the installed data directory; `said` gives the words in the user's language.
diagnostic missing_definition(const definition_search& search,
                              const std::function<std::string(std::string_view)>& said);

}  // namespace xlatsrc
