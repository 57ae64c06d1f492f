// The requests beyond the first ones, through the built xlatsrc-lsp and a
// real clangd, each with the native reply expected: signature help,
// declaration, references, highlights, document and workspace symbols,
// rename (refused where the name would be a keyword), code actions with a
// fix-it, semantic tokens and inlay hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "lsp/lsp_client.hpp"
#include "support/files.hpp"

namespace xlatsrc::test {
namespace {

// Holds a table of requests against one small Russian program and checks each reply from a running
// server. The program, with a semicolon left out on purpose, is opened first, and the diagnostic
// it brings is kept, because the code action request has to hand it back. Then the table is worked
// through in order, one request and one reply at a time, on the same connection. Semantic tokens
// come last and apart, since their reply is a row of relative numbers that must be decoded before
// it can be compared. The places in the requests and replies are counted by hand from this text,
// so an edit here shifts them.
const std::string program =
    "#включить <stdio.h>\n"                  // 0
    "\n"                                     // 1
    "цел квадрат(цел сторона) {\n"           // 2: квадрат 4-11, сторона 16-23
    "    вернуть сторона * сторона;\n"       // 3: 12-19, 22-29
    "}\n"                                    // 4
    "\n"                                     // 5
    "цел главная(пусто) {\n"                 // 6: главная 4-11
    "    цел счёт = квадрат(2);\n"           // 7: счёт 8-12, квадрат 15-22
    "    печатьф(\"%d\", счёт);\n"           // 8: печатьф 4-11, счёт 18-22
    "    вернуть счёт\n"                     // 9: счёт 12-16, no semicolon after it, which
    "}\n";                                  // 10: the error is at the brace

// The parameters shared by requests about one place. Line and character count from zero, so
// at(uri, 7, 16) is the second letter of квадрат in the call, which covers 15 to 22.
json at(const std::string& uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}}, {"position", position(line, character)}};
}

// The parameter is the name of a clangd program to look for on the path; a name that is not found
// skips its own run and leaves the other alone.
class requests : public testing::TestWithParam<std::string> {};

TEST_P(requests, are_answered_in_native_words_at_native_places) {
    const auto clangd = on_path(GetParam());
    if (!clangd) GTEST_SKIP() << GetParam() << " is not installed";
    temp_dir dir;
    const std::string uri = uri_of(dir / "квадрат.ru.c");
    const auto started = start(dir.path(), *clangd);
    lsp_client& client = *started;
    open(client, uri, program);
    // Waiting here does two jobs: it shows that the error has reached the editor at the brace, and
    // it keeps the message whose diagnostics the code action request sends back.
    const json published = client.wait_for(diagnostics(uri, 1, {{{"range", range(10, 0, 1)}}}));

    json with_context = {{"textDocument", {{"uri", uri}}},
                         {"range", range(10, 0, 1)},
                         {"context", {{"diagnostics", published["params"]["diagnostics"]}}}};
    json references = at(uri, 2, 18);
    references["context"] = {{"includeDeclaration", true}};
    json rename = at(uri, 3, 13);
    rename["newName"] = "длина";
    // The same place as the rename before it, but the new name is the pack's word for a keyword,
    // so an error is expected in place of edits.
    json keyword = at(uri, 3, 13);
    keyword["newName"] = "вернуть";
    const json uses = json::array({{{"uri", uri}, {"range", range(2, 16, 23)}},
                                   {{"uri", uri}, {"range", range(3, 12, 19)}},
                                   {{"uri", uri}, {"range", range(3, 22, 29)}}});
    const struct {
        const char* method;
        json params;
        json expected;  // what the reply holds
    } cases[] = {
        {"textDocument/signatureHelp", at(uri, 7, 23),
         {{"result", {{"signatures", {{{"parameters", {{{"label", "цел сторона"}}}}}}}}}}},
        {"textDocument/declaration", at(uri, 7, 16), {{"result", {{{"uri", uri}, {"range", range(2, 4, 11)}}}}}},
        {"textDocument/references", references, {{"result", uses}}},
        {"textDocument/documentHighlight", at(uri, 9 - 1, 19),
         {{"result", {{{"range", range(7, 8, 12)}}, {{"range", range(8, 18, 22)}}, {{"range", range(9, 12, 16)}}}}}},
        {"textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}},
         {{"result", {{{"name", "квадрат"}, {"selectionRange", range(2, 4, 11)}},
                      {{"name", "главная"}, {"selectionRange", range(6, 4, 11)}}}}}},
        {"workspace/symbol", {{"query", "квадр"}},
         {{"result", {{{"name", "квадрат"}, {"location", {{"uri", uri}, {"range", range(2, 4, 11)}}}}}}}},
        {"textDocument/rename", rename,
         {{"result", {{"changes", {{uri, {{{"range", range(2, 16, 23)}, {"newText", "длина"}},
                                          {{"range", range(3, 12, 19)}, {"newText", "длина"}},
                                          {{"range", range(3, 22, 29)}, {"newText", "длина"}}}}}}}}}},
        {"textDocument/rename", keyword, {{"error", {{"code", -32803}}}}},
        {"textDocument/codeAction", with_context,
         {{"result", {{{"edit", {{"changes", {{uri, {{{"range", range(9, 16, 16)}, {"newText", ";"}}}}}}}}}}}}},
        {"textDocument/inlayHint", {{"textDocument", {{"uri", uri}}}, {"range", {{"start", position(0, 0)}, {"end", position(11, 0)}}}},
         {{"result", {{{"position", position(7, 23)}, {"label", "сторона:"}, {"kind", 2}, {"paddingRight", true}},
                      {{"position", position(8, 12)}, {"label", "format:"}, {"kind", 2}}}}}},
    };
    // Counted up before each request, so the first in the table has id 11 and the wait below can
    // pick out the reply that belongs to it.
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        client.request(++id, c.method, c.params);
        const json reply = client.wait_for({{"id", id}});
        EXPECT_TRUE(holds(reply, c.expected)) << reply.dump();
    }

    // Semantic tokens: квадрат and печатьф as functions (the editor's type
    // 12, seven units long however long their translations are), счёт as a variable.
    client.request(++id, "textDocument/semanticTokens/full", {{"textDocument", {{"uri", uri}}}});
    const json reply = client.wait_for({{"id", id}});
    const json& data = reply["result"]["data"];
    std::vector<std::array<int, 4>> tokens;  // line, character, length, type
    // Five numbers describe a token: lines since the last token, characters, length, type and
    // modifiers. The loop condition leaves out a group that is not complete.
    for (std::size_t i = 0, line = 0, character = 0; i + 5 <= data.size(); i += 5) {
        // The character is relative to the last token only on the same line; on a new line it
        // counts from the line's start. After a token at 7:8, the pair 0, 7 gives 7:15, and 2, 4
        // after that gives 9:4.
        character = data[i] == 0 ? character + data[i + 1].get<std::size_t>() : data[i + 1].get<std::size_t>();
        line += data[i].get<std::size_t>();
        // The casts are needed because braces do not allow narrowing from size_t to int.
        tokens.push_back({static_cast<int>(line), static_cast<int>(character), data[i + 2], data[i + 3]});
    }
    // Line, character, length, type: {8, 4, 7, 12} is печатьф, seven units although printf has
    // six. Other tokens may stand between these.
    for (const auto& expected : {std::array<int, 4>{2, 4, 7, 12}, {8, 4, 7, 12}, {7, 8, 4, 8}, {9, 12, 4, 8}})
        EXPECT_NE(std::find(tokens.begin(), tokens.end(), expected), tokens.end())
            << expected[0] << ":" << expected[1] << " in " << data.dump();
    EXPECT_EQ(client.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(clangd, requests, testing::Values("clangd-14", "clangd-19"));

}  // namespace
}  // namespace xlatsrc::test
