// Semantic tokens and inlay hints of clangd's at the native places: what has
// no native place of its own is dropped, never shown elsewhere.
#include "lsp/token_mapping.hpp"

#include <gtest/gtest.h>

#include "lsp/document_store.hpp"
#include "support/files.hpp"

namespace xlatsrc {
namespace {

std::string pack(const char* name) { return (test::source_dir() / "definitions" / name).string(); }

TEST(token_mapping, keeps_the_tokens_and_hints_that_have_native_places) {
    document_store documents("xlatsrc-lsp", pack("ru.def"), position_encoding::utf16);
    // "печатьф(1);" (7 units) is "printf(1);" (6 bytes).
    const document& doc = documents.open("file:///tmp/a.ru.c", "c", 1, "печатьф(1);\n");
    ASSERT_TRUE(doc.positions);

    const legend_translation legend =
        translate_legend({{"tokenTypes", {"function", "frobnicator"}}, {"tokenModifiers", {"declaration"}}});
    const json tokens{{"resultId", "1"},
                      {"data",
                       {0, 0, 6, 0, 1,    // printf, a function declared: the whole native word
                        0, 2, 2, 0, 0,    // inside printf: dropped
                        0, 5, 1, 1, 0,    // "(", of a type the editor's legend lacks: dropped
                        5, 0, 3, 0, 0}}};  // past the last line: dropped
    EXPECT_EQ(editor_semantic_tokens(tokens, doc, legend),
              (json{{"data", {0, 0, 7, 12, 1}}, {"resultId", "1"}}));

    const json hints = json::array({
        {{"position", {{"line", 0}, {"character", 7}}}, {"label", "format: "}, {"kind", "parameter"}},
        {{"position", {{"line", 9}, {"character", 0}}}, {"label", "int"}, {"kind", 1}},
    });
    EXPECT_EQ(editor_inlay_hints(hints, doc),
              json::array({{{"position", {{"line", 0}, {"character", 8}}},
                            {"label", "format:"},
                            {"kind", 2},
                            {"paddingRight", true}}}));
}

}  // namespace
}  // namespace xlatsrc
