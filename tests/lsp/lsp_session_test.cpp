// A pupil's session through the built xlatsrc-lsp and a real clangd: open,
// type an error character by character, see it in native words at its
// place, fix it, complete, hover, go to a definition. Then clangd killed
// mid-session, clangd missing, a document that cannot be translated, and
// messages that are no protocol.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "lsp/lsp_client.hpp"
#include "support/files.hpp"

namespace xlatsrc::test {
namespace {

// Types `text` (units below U+10000) at `line`:`character`, one change a
// character; the version after it.
int type(lsp_client& client, const std::string& uri, int version, int line, int character, const std::u16string& text) {
    // Each unit is turned into UTF-8 by itself, as the text goes out in JSON. That is why units of
    // a surrogate pair are ruled out: one half sent alone would not be valid UTF-8.
    for (const char16_t unit : text) {
        std::string typed;
        if (unit < 0x80) {
            typed += static_cast<char>(unit);
        } else if (unit < 0x800) {
            // Two bytes for U+0080 to U+07FF, which takes in Cyrillic and the German letters: и is
            // U+0438, so 0xC0 | 0x10 gives D0 and 0x80 | 0x38 gives B8.
            typed += static_cast<char>(0xC0 | (unit >> 6));
            typed += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            // Three bytes from U+0800 on: U+20AC would become E2 82 AC. The words typed in the
            // sessions below stay under this range.
            typed += static_cast<char>(0xE0 | (unit >> 12));
            typed += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            typed += static_cast<char>(0x80 | (unit & 0x3F));
        }
        // An empty range makes the change an insertion. The version goes up with every character,
        // so the server sees each half-typed state as a document of its own.
        client.notify("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                       {"contentChanges", {{{"range", range(line, character, character)}, {"text", typed}}}}});
        // One unit to the right, after a newline too. A caller therefore types "\n" in a call by
        // itself and goes on with a new line and character.
        ++character;
    }
    // The old version plus the number of units: four spaces and "итог;" typed after version 2 give
    // 11. The caller must carry it on, or later versions would repeat.
    return version;
}

// A pupil's session in one language: the program, the undeclared word
// typed on a line of its own, the prefix of a pack word that completion
// offers, and a word whose hover and definition are asked for.
struct session {
    const char* name;
    const char* file;
    // Must compile without any diagnostic, since the session waits for an empty list before it
    // types.
    std::string text;
    // The line where new text is put in, for the error and again for the completion. What stood
    // there moves down and comes back when the typed line is removed.
    int error_line;
    // Ends in a semicolon, so that the missing declaration is the error to be reported; the
    // semicolon is not part of the range expected.
    std::u16string error_word;       // typed after four spaces
    std::string error_message;
    std::u16string prefix;           // typed after four spaces, completed
    std::string completed;
    // Counted in the text as it was opened, so it fits only once the typed lines are gone. In the
    // Russian program счёт is used at 4:26 to 4:30, after the four spaces, вернуть, печатьф and
    // its first argument.
    int use_line, use_from, use_to;  // a use of a variable
    std::string hover_word;
    int declaration_line, declaration_from, declaration_to;
};

// Two scripts whose units and bytes differ in different ways: счёт is 4 units and 8 bytes, while
// größe mixes one-byte and two-byte letters, 5 units and 7 bytes. A place counted in bytes by
// mistake would miss the ranges given here.
const session sessions[] = {
    {"russian", "privet.ru.c",
     "#включить <stdio.h>\n"
     "\n"
     "цел главная(пусто) {\n"
     "    цел счёт = 1;\n"
     "    вернуть печатьф(\"%d\", счёт);\n"
     "}\n",
     4, u"итог;", "Use of undeclared identifier 'итог'", u"печ", "печатьф", 4, 26, 30, "счёт", 3, 8, 12},
    {"german", "hallo.de.c",
     "#einbinden <stdio.h>\n"
     "\n"
     "ganzzahl hauptprogramm(leer) {\n"
     "    ganzzahl größe = 1;\n"
     "    zurückgeben ausgeben(\"%d\", größe);\n"
     "}\n",
     4, u"übrig;", "Use of undeclared identifier 'übrig'", u"ausg", "ausgeben", 4, 31, 36, "größe", 3, 13, 18},
};

class pupil_session : public testing::TestWithParam<std::string> {};

TEST_P(pupil_session, sees_its_own_words_at_their_places) {
    const auto clangd = on_path(GetParam());
    if (!clangd) GTEST_SKIP() << GetParam() << " is not installed";
    // Each language has its own directory and server, so versions start again at 1 and the request
    // ids 2 to 4 can be used again.
    for (const session& s : sessions) {
        SCOPED_TRACE(s.name);
        temp_dir dir;
        const std::string uri = uri_of(dir / s.file);
        const auto started = start(dir.path(), *clangd);
        lsp_client& client = *started;
        open(client, uri, s.text);
        // The untouched program has to come out without diagnostics first; otherwise the error
        // awaited below could not be put down to the typed word.
        client.wait_for(diagnostics(uri, 1, json::array()));

        // A new line, then the undeclared word, one character at a time.
        int version = type(client, uri, 1, s.error_line, 0, u"\n");
        // The newline before it opened an empty line at error_line, so this text starts at
        // character 0 of that line and the return statement stands one line lower.
        version = type(client, uri, version, s.error_line, 0, u"    " + s.error_word);
        // Leaves out the semicolon: "итог;" has 5 units, so the word covers 4 to 4 + 5 - 1 = 8.
        const int word_end = 4 + static_cast<int>(s.error_word.size()) - 1;
        // The version is the one after the last character, so a report about a half-typed word
        // does not count. Severity 1 is an error in the protocol.
        client.wait_for(diagnostics(uri, version,
                                    {{{"range", range(s.error_line, 4, word_end)},
                                      {"severity", 1},
                                      {"message", s.error_message}}}));

        // Fixed: the line taken away again.
        client.notify("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                       {"contentChanges", {{{"range", {{"start", position(s.error_line, 0)},
                                                       {"end", position(s.error_line + 1, 0)}}},
                                            {"text", ""}}}}});
        // The range removed ran from the start of the typed line to the start of the next, so the
        // newline went with it and the text is the opened one again, under a new version.
        client.wait_for(diagnostics(uri, version, json::array()));

        // The pack's word for a native prefix.
        version = type(client, uri, version, s.error_line, 0, u"\n");
        version = type(client, uri, version, s.error_line, 0, u"    " + s.prefix);
        // The cursor stands right behind the prefix: 7 after печ and 8 after ausg.
        const int prefix_end = 4 + static_cast<int>(s.prefix.size());
        client.request(2, "textDocument/completion",
                       {{"textDocument", {{"uri", uri}}}, {"position", position(s.error_line, prefix_end)}});
        const json completion = client.wait_for({{"id", 2}});
        bool offered = false;
        // One fitting item among the others is enough. The edit has to replace the range from 4 to
        // the cursor; if it only inserted the word, accepting it after печ would leave печпечатьф.
        for (const json& item : completion["result"]["items"])
            offered = offered || holds(item, {{"label", s.completed},
                                              {"textEdit", {{"range", range(s.error_line, 4, prefix_end)},
                                                            {"newText", s.completed}}}});
        EXPECT_TRUE(offered) << completion.dump();
        // The half-typed word is removed before the next requests, because the places of the use
        // and the declaration are those of the opened text.
        client.notify("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                       {"contentChanges", {{{"range", {{"start", position(s.error_line, 0)},
                                                       {"end", position(s.error_line + 1, 0)}}},
                                            {"text", ""}}}}});

        // Hover and definition on a use of the variable.
        client.request(3, "textDocument/hover",
                       {{"textDocument", {{"uri", uri}}}, {"position", position(s.use_line, s.use_from + 1)}});
        // Asked one unit inside the word, at 4:27 for счёт, and the range in the reply still has
        // to cover the whole word, 26 to 30.
        const json hover = client.wait_for({{"id", 3}, {"result", {{"range", range(s.use_line, s.use_from, s.use_to)}}}});
        EXPECT_NE(hover["result"]["contents"]["value"].get<std::string>().find(s.hover_word), std::string::npos)
            << hover.dump();
        client.request(4, "textDocument/definition",
                       {{"textDocument", {{"uri", uri}}}, {"position", position(s.use_line, s.use_from)}});
        const json definition = client.wait_for({{"id", 4}});
        // The protocol lets a definition be a single location or a list of them, so both forms are
        // accepted below.
        const json& locations = definition["result"];
        const json expected{{"uri", uri}, {"range", range(s.declaration_line, s.declaration_from, s.declaration_to)}};
        // json::array makes a list of one; plain braces around a single json value may be read as
        // a copy of it.
        EXPECT_TRUE(holds(locations, json::array({expected})) || holds(locations, expected)) << definition.dump();
        EXPECT_EQ(client.finish(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(clangd, pupil_session, testing::Values("clangd-14", "clangd-19"));

// Kills the running clangd and expects a warning, the same diagnostic once more and a working
// hover, all without the client opening the document again.
TEST(lsp_server, starts_clangd_again_with_the_open_documents) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    temp_dir dir;
    const std::string uri = uri_of(dir / "a.ru.c");
    const auto started = start(dir.path(), *clangd);
    lsp_client& client = *started;
    open(client, uri, "цел главная(пусто) { вернуть х; }\n");
    // The undeclared х follows "вернуть ", which starts at 21, so it covers 29 to 30. The same
    // pattern serves before and after the kill, with version 1 both times, as the text does not
    // change.
    const json error = diagnostics(uri, 1, {{{"range", range(0, 29, 30)}}});
    client.wait_for(error);
    const long first = client.clangd_id();
    // Must stop the test if it fails: kill takes 0 or a negative number to mean a group of
    // processes, which could include the test itself.
    ASSERT_GT(first, 0);
    // SIGKILL cannot be caught, so clangd ends without a word to the server, as in a crash.
    ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGKILL), 0);
    // Message type 2 is a warning: the server carries on, unlike the type 1 error expected where
    // clangd cannot be started at all.
    client.wait_for({{"method", "window/showMessage"}, {"params", {{"type", 2}}}});
    client.wait_for(error);
    EXPECT_NE(client.clangd_id(), first);
    // A request after the restart shows that the new process answers and knows the text: 0:5 lies
    // in главная, 4 to 11.
    client.request(2, "textDocument/hover", {{"textDocument", {{"uri", uri}}}, {"position", position(0, 5)}});
    client.wait_for({{"id", 2}, {"result", {{"range", range(0, 4, 11)}}}});
    EXPECT_EQ(client.finish(), 0);
}

TEST(lsp_server, goes_on_without_clangd_and_says_so) {
    // "цел ч = печ": the prefix at units 8 to 11, bytes 12 to 18.
    const struct {
        const char* encoding;
        int from, to;
    } cases[] = {{"utf-16", 8, 11}, {"utf-8", 12, 18}};
    // The encoding is settled when a server starts, so each case starts a new one, with a clangd
    // path in the fresh directory where no such file was written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        temp_dir dir;
        const std::string uri = uri_of(dir / "a.ru.c");
        const auto started = start(dir.path(), dir / "no-clangd", json::object(), c.encoding);
        lsp_client& client = *started;
        const json said = client.wait_for({{"method", "window/showMessage"}, {"params", {{"type", 1}}}});
        EXPECT_NE(said["params"]["message"].get<std::string>().find("cannot start clangd"), std::string::npos);
        open(client, uri, "цел ч = печ\n");
        // The cursor is at the end of the prefix in the encoding of the case. With no clangd
        // running, the item can only come from the server's own knowledge of the pack.
        client.request(2, "textDocument/completion", {{"textDocument", {{"uri", uri}}}, {"position", position(0, c.to)}});
        const json completion = client.wait_for({{"id", 2}});
        bool offered = false;
        for (const json& item : completion["result"]["items"])
            offered = offered || holds(item, {{"label", "печатьф"},
                                              {"textEdit", {{"range", range(0, c.from, c.to)}, {"newText", "печатьф"}}}});
        EXPECT_TRUE(offered) << completion.dump();
        client.request(3, "textDocument/hover", {{"textDocument", {{"uri", uri}}}, {"position", position(0, 1)}});
        // A null result instead of an error: the editor simply has nothing to show.
        client.wait_for({{"id", 3}, {"result", nullptr}});
        EXPECT_EQ(client.finish(), 0);
    }
}

TEST(lsp_server, says_at_the_place_why_a_document_is_not_translated) {
    temp_dir dir;
    // The second line is where reading fails; its text has to lead to the "bad locale name" looked
    // for below.
    write_file(dir / "broken.def", "xlatsrc definitions\nno-such-locale\n");
    const std::string uri = uri_of(dir / "a.ru.c");
    const auto started = start(dir.path(), dir / "no-clangd", {{"definition", dir / "broken.def"}});
    lsp_client& client = *started;
    open(client, uri, "цел а;\n");
    // No clangd can be started here, so the diagnostic is the server's own, as its source xlatsrc
    // also says.
    const json published = client.wait_for({{"method", "textDocument/publishDiagnostics"}});
    const json& list = published["params"]["diagnostics"];
    // Stops the test on any other count, as list[0] below must exist.
    ASSERT_EQ(list.size(), 1u) << published.dump();
    // The fault lies in the definition file and has no place in the document, so an empty range at
    // its very start is expected.
    EXPECT_TRUE(holds(list[0], {{"range", range(0, 0, 0)}, {"severity", 1}, {"source", "xlatsrc"}}));
    EXPECT_NE(list[0]["message"].get<std::string>().find("bad locale name"), std::string::npos) << published.dump();
    EXPECT_EQ(client.finish(), 0);
}

TEST(lsp_server, answers_what_is_no_protocol_and_lives_on) {
    temp_dir dir;
    // The client is built directly, without start, because the first request here has to arrive
    // before initialize.
    lsp_client client(dir.path(), {}, {"--clangd", dir / "no-clangd"});
    client.request(1, "textDocument/hover", json::object());
    // The protocol's code for a server that is not initialized yet. The refusal must not end the
    // server, as initialize follows on the same connection.
    client.wait_for({{"id", 1}, {"error", {{"code", -32002}}}});
    // The client offers no position encodings, and the protocol's default in that case is UTF-16.
    client.request(2, "initialize", {{"capabilities", json::object()}});
    client.wait_for({{"id", 2}, {"result", {{"capabilities", {{"positionEncoding", "utf-16"}}}}}});

    // The id in the reply depends on how far the message could be read. Text that does not parse,
    // or is no object, is answered with a null id even where an id was written, as with 3 and 7; a
    // readable object gets its own id back, as with 4, 5 and 6. A notification has no id and so
    // gets no reply. The two header cases go out without framed, since the header itself is what
    // is wrong; the length of 23 digits does not fit into 64 bits.
    const struct {
        const char* name;
        std::string bytes;
        json reply;  // null: none
    } cases[] = {
        {"no JSON", framed("{\"jsonrpc\": \"2.0\", \"id\": 3, "), {{"id", nullptr}, {"error", {{"code", -32700}}}}},
        {"no object", framed("[1, 2]"), {{"id", nullptr}, {"error", {{"code", -32600}}}}},
        {"no method", framed("{\"jsonrpc\": \"2.0\", \"id\": 4}"), {{"id", 4}, {"error", {{"code", -32600}}}}},
        {"an unknown method", framed("{\"jsonrpc\": \"2.0\", \"id\": 5, \"method\": \"x/y\"}"),
         {{"id", 5}, {"error", {{"code", -32601}}}}},
        {"params of the wrong kind",
         framed("{\"jsonrpc\": \"2.0\", \"id\": 6, \"method\": \"textDocument/hover\", \"params\": {\"position\": 1}}"),
         {{"id", 6}, {"error", {{"code", -32602}}}}},
        {"a header without length", "Content-Type: x\r\n\r\n", nullptr},
        {"a length past any size", "Content-Length: 99999999999999999999999\r\n\r\n", nullptr},
        {"a notification of the wrong kind",
         framed("{\"jsonrpc\": \"2.0\", \"method\": \"textDocument/didOpen\", \"params\": 7}"), nullptr},
        {"no UTF-8", framed("{\"jsonrpc\": \"2.0\", \"id\": 7, \"method\": \"\xff\"}"),
         {{"id", nullptr}, {"error", {{"code", -32700}}}}},
    };
    // Ids from 101 on stay clear of the 3 to 7 written in the cases, so a late reply to one of
    // those cannot pass for the answer to the check.
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.send_raw(c.bytes);
        // For the cases without a reply, the request after this line is the whole test: it would
        // not be answered if the server had stopped or lost its place in the stream.
        if (!c.reply.is_null()) client.wait_for(c.reply);
        // Still serving: a request after it is answered.
        client.request(++id, "textDocument/hover",
                       {{"textDocument", {{"uri", "file:///nowhere.c"}}}, {"position", position(0, 0)}});
        client.wait_for({{"id", id}, {"result", nullptr}});
    }
    EXPECT_EQ(client.finish(), 0);
}

}  // namespace
}  // namespace xlatsrc::test
