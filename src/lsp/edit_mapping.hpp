// Edits of clangd's in the user's files: the text edits of a WorkspaceEdit
// at the native places with their new text in native words, the code
// actions (fix-its among them) that carry such edits, and a rename's new
// name in the translation's words. An edit that cannot be mapped takes its
// whole change with it: half a rename or half a fix is worse than none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/document_store.hpp"

namespace xlatsrc {

using json = nlohmann::json;

// A diagnostic as the editor was given it, and as clangd gave it.
using published_diagnostic = std::pair<json, json>;

// A WorkspaceEdit (`changes` or `documentChanges`) in the user's files, or
// nothing where one of its edits cannot be mapped; a new text that is
// `renamed.first` becomes `renamed.second` (a rename's new name).
std::optional<json> editor_workspace_edit(const json& edit, document_store& documents,
                                          const std::pair<std::string, std::string>& renamed = {});

// codeAction's result for `asked`: the actions whose edits map (an action
// that only names a command of clangd's is left out), their diagnostics
// those the editor was given.
json editor_code_actions(const json& result, const document& asked, document_store& documents,
                         const std::vector<published_diagnostic>& published);

// The editor's diagnostics of a codeAction request as clangd gave them; those
// it did not give are left out.
json clangd_diagnostics(const json& diagnostics, const std::vector<published_diagnostic>& published);

// The name that clangd is to give where the user renames to the native
// `name`: its translation by `rules`. Throws std::invalid_argument, saying
// why, for what is no name or would be a keyword of C or C++.
std::string translated_new_name(std::string_view name, const definition& rules);

// `text` without the white space at its ends.
std::string trimmed(std::string_view text);

}  // namespace xlatsrc
