// clangd's replies in the user's words and places: ranges and locations of
// the open documents mapped back through their word traces, the
// translation's words respelled natively. What cannot be mapped is dropped.
#pragma once

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/document_store.hpp"

namespace xlatsrc {

using json = nlohmann::json;

// A protocol Position and Range of clangd's in `doc`'s editor terms, or nothing.
std::optional<json> editor_position(const json& position, const document& doc, bool range_end = false);
std::optional<json> editor_range(const json& range, const document& doc);
// An editor's Position and Range in clangd's terms, or nothing.
std::optional<json> clangd_position(const json& position, const document& doc);
std::optional<json> clangd_range(const json& range, const document& doc);
// The Range at `object[field]` (where there is one) mapped in place; false
// when it cannot be.
bool map_range_field(json& object, const char* field, const document& doc);
// A location of clangd's (its file at `uri_field`, its ranges at `ranges`) in
// the user's file and places: an open document, a header in the mirror, or
// a file that clangd read as it is; nothing where it cannot be mapped.
std::optional<json> editor_location(json location, const char* uri_field, std::initializer_list<const char*> ranges,
                                    document_store& documents);

// The parameters of publishDiagnostics for `doc` (clangd's, or none: the
// failure to translate it); related places in the other open `documents`
// mapped too.
// Each diagnostic kept goes to `published` too, as mapped and as given.
json editor_diagnostics(const json* clangd_params, const document& doc, document_store& documents,
                        std::vector<std::pair<json, json>>* published = nullptr);

// A hover's result, a completion's, and the Location, Location[] or
// LocationLink[] of definition and the like. `at` is where the editor asked.
json editor_hover(const json& result, const document& doc);
json editor_completion(const json& result, const document& doc, text_position at);
json editor_locations(const json& result, document_store& documents);
// documentHighlight's list of ranges in `doc`.
json editor_highlights(const json& result, const document& doc);

}  // namespace xlatsrc
