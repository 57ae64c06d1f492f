// clangd's replies in the user's words and places: ranges and locations of
// the open documents mapped back through their word traces, the
// translation's words respelled natively. What cannot be mapped is dropped.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "lsp/document_store.hpp"

namespace xlatsrc {

using json = nlohmann::json;

// A protocol Position and Range of clangd's in `doc`'s editor terms, or nothing.
std::optional<json> editor_position(const json& position, const document& doc, bool range_end = false);
std::optional<json> editor_range(const json& range, const document& doc);
// An editor's Position in clangd's terms, or nothing.
std::optional<json> clangd_position(const json& position, const document& doc);

// The parameters of publishDiagnostics for `doc` (clangd's, or none: the
// failure to translate it); related places in the other open `documents`
// mapped too.
json editor_diagnostics(const json* clangd_params, const document& doc, document_store& documents);

// A hover's result, a completion's, and the Location, Location[] or
// LocationLink[] of definition and the like. `at` is where the editor asked.
json editor_hover(const json& result, const document& doc);
json editor_completion(const json& result, const document& doc, text_position at);
json editor_locations(const json& result, document_store& documents);
// documentHighlight's list of ranges in `doc`.
json editor_highlights(const json& result, const document& doc);

}  // namespace xlatsrc
