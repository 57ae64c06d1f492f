// clangd's answers that name code, in the user's words and places: the
// symbols of a document and of the workspace, and signature help.
#pragma once

#include <nlohmann/json.hpp>

#include "lsp/document_store.hpp"

namespace xlatsrc {

using json = nlohmann::json;

// documentSymbol's DocumentSymbol[] (their children too) or
// SymbolInformation[] for `doc`; a symbol whose place cannot be mapped is
// left out with its children.
json editor_document_symbols(const json& result, const document& doc);

// workspace/symbol's SymbolInformation[] or WorkspaceSymbol[], each named as
// the file that holds it spells it.
json editor_workspace_symbols(const json& result, document_store& documents);

// signatureHelp's SignatureHelp, its labels in `doc`'s words (parameters
// labelled by strings, as clangd is asked to).
json editor_signature_help(const json& result, const document& doc);

}  // namespace xlatsrc
