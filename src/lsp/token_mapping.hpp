// clangd's semantic tokens and inlay hints at the user's places: a token
// whose place cannot be mapped is left out; hints in native words.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/document_store.hpp"

namespace xlatsrc {

using json = nlohmann::json;

// The legend that the server gives the editor: the protocol's token types
// and modifiers and clangd's own, whichever clangd's version speaks.
json semantic_token_legend();

// clangd's legend in the editor's: the editor's index of each of clangd's
// types (-1 where it has none), and of each modifier's bit.
struct legend_translation {
    std::vector<int> types;
    std::vector<int> modifiers;
};
legend_translation translate_legend(const json& clangd_legend);

// semanticTokens/full's SemanticTokens in `doc`'s places and the editor's legend.
json editor_semantic_tokens(const json& result, const document& doc, const legend_translation& legend);

// inlayHint's InlayHint[] (or clangd-14's clangd/inlayHints) at `doc`'s
// places, their labels in its words.
json editor_inlay_hints(const json& result, const document& doc);

}  // namespace xlatsrc
