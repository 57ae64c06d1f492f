/*
 * Opens the first definition file that can be opened among the candidate places and, when none
 * can, words the failure. The caller's input_file is left open on the file found, while the
 * returned definition_search carries the name, the failed places with their reasons and the path
 * that worked. missing_definition turns that record into a diagnostic and adds a listing of the
 * installed definition files.
 */
#include "driver/definition_search.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tables/definition_path.hpp"
#include "platform/failure_reason.hpp"
#include "platform/platform.hpp"

namespace xlatsrc {

namespace {

// The definition files of the installed data directory, "ar.def, el.def";
// empty when there is none.
std::string installed_definitions() {
    const auto executable = platform::executable_path();
    if (!executable) return "";
    const auto directory = installed_definition_path(*executable, "", native_path_style);
    if (!directory) return "";
    std::vector<std::string> names;
    // With the error code the iterator reports failure instead of throwing, so an unreadable
    // directory just ends the list early.
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(*directory, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->path().extension() == ".def") names.push_back(it->path().filename().string());
    // Directory iteration has no specified order; sorting keeps the message the same from run to
    // run.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

definition_search open_definition(input_file& definition, std::string_view program, std::string name) {
    definition_search search{std::move(name), {}, std::nullopt};
    for (std::string& path :
         definition_candidates(program, search.name, platform::executable_path(), native_path_style)) {
        // Places that failed earlier stay in `tried` even when a later one opens.
        if (definition.open(path)) {
            search.found = std::move(path);
            break;
        }
        // Taken while `path` still holds its text, which the next statement moves away.
        std::string reason = failure_reason(path);
        search.tried.emplace_back(std::move(path), std::move(reason));
    }
    return search;
}

diagnostic missing_definition(const definition_search& search,
                              const std::function<std::string(std::string_view)>& said) {
    std::string tried;
    for (std::size_t i = 0; i < search.tried.size(); ++i) {
        if (i != 0) tried += ", ";
        tried += search.tried[i].first + " (" + search.tried[i].second + ")";
    }
    std::string text = said("no definition file of this name; tried") + " " + tried;
    if (const std::string installed = installed_definitions(); !installed.empty())
        text += "; " + said("the installed definition files are") + " " + installed;
    // Line and column 0 make print_diagnostic show the name alone.
    return {search.name, 0, 0, text};
}

}  // namespace xlatsrc
