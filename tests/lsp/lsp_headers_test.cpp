// Native headers and builds through the built xlatsrc-lsp and a real clangd:
// a document's headers translated for clangd, found beside it or through
// the build's compile_commands.json, kept current with the disk and with the
// editor's unsaved buffers, and named by the user's paths in every reply.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lsp/document_store.hpp"
#include "lsp/lsp_client.hpp"
#include "support/files.hpp"

namespace xlatsrc::test {
namespace {

// "вернуть ширина;" uses the header's variable at line 1, units 29 to 35.
const std::string program_body = "цел главная(пусто) { вернуть ширина; }\n";
const json use = range(1, 29, 35);
// A list of exactly one error (severity 1), worded with the user's own name for the variable and
// not with a translated one.
const json undeclared = {{{"range", use}, {"severity", 1}, {"message", "Use of undeclared identifier 'ширина'"}}};

// Whether the server named a file of its mirror to the editor.
void expect_no_mirror_path(const lsp_client& client) {
    // The mirror's directory is told by the server's process id. The transcript holds what the
    // client has read so far, so this is called after finish().
    const std::string mirror = "xlatsrc-lsp-" + std::to_string(client.server_id());
    EXPECT_EQ(client.transcript().find(mirror), std::string::npos) << client.transcript();
}

// The three cases differ in how the header can be found: by a quoted include beside the document,
// by a database in build/, or by one in a directory that the options name.
TEST(lsp_headers, a_native_header_is_translated_where_the_build_finds_it) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    const struct {
        const char* name;
        const char* include;     // the document's first line
        const char* header;      // where the header is, in the workspace
        const char* database;    // where compile_commands.json is, or null
        json entry;              // its one entry (directory and file added)
        json options;
    } cases[] = {
        {"beside the document", "#включить \"размеры.ru.h\"\n", "размеры.ru.h", nullptr, nullptr, json::object()},
        {"in a directory that xlatsrc-cc's command in build/ names", "#включить <размеры.ru.h>\n",
         "inc/размеры.ru.h", "build", {{"command", "xlatsrc-cc --def ru.def cc -Iinc -c main.ru.c"}}, json::object()},
        {"in a directory of a build directory that the options name", "#включить <размеры.ru.h>\n",
         "inc/размеры.ru.h", "out", {{"arguments", {"cc", "-I", "inc", "-c", "main.ru.c"}}},
         {{"compilationDatabasePath", "OUT"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        std::filesystem::create_directories(dir.path() / "inc");
        write_file(dir / c.header, "внешний цел ширина;\n");
        json options = c.options;
        if (c.database != nullptr) {
            std::filesystem::create_directories(dir.path() / c.database);
            // Left null in the first case, which writes no database.
            json entry = c.entry;
            // An absolute directory, so "-Iinc" means inc in the workspace although the database
            // itself lies in build/ or out/.
            entry["directory"] = dir.path().string();
            entry["file"] = "main.ru.c";
            write_file(dir / (std::string(c.database) + "/compile_commands.json"), json::array({entry}).dump());
            // The temporary directory is not known when the table is written, so the table holds a
            // placeholder that is replaced by the real path here.
            if (options.contains("compilationDatabasePath")) options["compilationDatabasePath"] = dir / c.database;
        }
        const auto started = start(dir.path(), *clangd, options);
        lsp_client& client = *started;
        const std::string uri = uri_of(dir / "main.ru.c");
        open(client, uri, c.include + program_body);
        // An empty list shows that the header was found and translated; otherwise the variable
        // would be reported as undeclared.
        client.wait_for(diagnostics(uri, 1, json::array()));

        // Unit 30 lies inside the variable's name, which covers units 29 to 35.
        client.request(2, "textDocument/definition", {{"textDocument", {{"uri", uri}}}, {"position", position(1, 30)}});
        const json reply = client.wait_for({{"id", 2}});
        const json& result = reply["result"];
        // The protocol allows one location or a list of them. An empty list is kept as it is, so
        // the assertion below fails and prints the reply.
        const json location = result.is_array() && !result.empty() ? result[0] : result;
        ASSERT_TRUE(location.is_object()) << reply.dump();
        EXPECT_EQ(path_of_uri(location.value("uri", "")), dir / c.header) << reply.dump();
        // The name's place in the header as the user wrote it: seven letters, a space, three
        // letters and a space put it at unit 12, and its six letters end at 18.
        EXPECT_EQ(location["range"], range(0, 12, 18)) << reply.dump();
        EXPECT_EQ(client.finish(), 0);
        expect_no_mirror_path(client);
    }
}

// The document itself is not edited, so its diagnostics keep version 1 throughout. Each step
// expects the opposite of the step before, so a repeated old result cannot satisfy the wait.
TEST(lsp_headers, a_header_is_read_again_from_the_disk_and_from_the_editors_buffer) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    temp_dir dir;
    const std::string header = dir / "размеры.ru.h";
    write_file(header, "внешний цел ширина;\n");
    const auto started = start(dir.path(), *clangd);
    lsp_client& client = *started;
    const std::string uri = uri_of(dir / "main.ru.c");
    open(client, uri, "#включить \"размеры.ru.h\"\n" + program_body);
    client.wait_for(diagnostics(uri, 1, json::array()));

    // Changed on disk: the variable is gone.
    write_file(header, "внешний цел высота;\n");
    // Type 2 is the protocol's "changed". The server learns of the write from this message, as an
    // editor would send it.
    client.notify("workspace/didChangeWatchedFiles", {{"changes", {{{"uri", uri_of(header)}, {"type", 2}}}}});
    client.wait_for(diagnostics(uri, 1, undeclared));

    // Open in the editor, its unsaved buffer declares it again, then not.
    const std::string header_uri = uri_of(header);
    // The disk still declares another name, so an empty list can come only from the buffer's text.
    open(client, header_uri, "внешний цел ширина;\n");
    client.wait_for(diagnostics(uri, 1, json::array()));
    // A change without a range replaces the whole text. The header's version goes up, while the
    // version awaited below is the document's.
    client.notify("textDocument/didChange",
                  {{"textDocument", {{"uri", header_uri}, {"version", 2}}},
                   {"contentChanges", {{{"text", "внешний цел длина;\n"}}}}});
    client.wait_for(diagnostics(uri, 1, undeclared));
    client.notify("textDocument/didChange",
                  {{"textDocument", {{"uri", header_uri}, {"version", 3}}},
                   {"contentChanges", {{{"text", "внешний цел ширина;\n"}}}}});
    client.wait_for(diagnostics(uri, 1, json::array()));
    // Closed unsaved: the disk's text again.
    client.notify("textDocument/didClose", {{"textDocument", {{"uri", header_uri}}}});
    client.wait_for(diagnostics(uri, 1, undeclared));
    EXPECT_EQ(client.finish(), 0);
    expect_no_mirror_path(client);
}

TEST(lsp_headers, a_changed_compile_commands_json_gives_clangd_the_new_command) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    temp_dir dir;
    std::filesystem::create_directories(dir.path() / "inc");
    write_file(dir / "inc/размеры.ru.h", "внешний цел ширина;\n");
    // Rewrites the database with one entry for the document, so the two calls differ in the
    // compiler's arguments alone.
    const auto database = [&](const json& arguments) {
        write_file(dir / "compile_commands.json",
                   json::array({{{"directory", dir.path().string()}, {"file", "main.ru.c"}, {"arguments", arguments}}})
                       .dump());
    };
    // Without "-Iinc" the header in inc/ cannot be found through angle brackets, which sets up the
    // failure that the second command cures.
    database({"cc", "-c", "main.ru.c"});
    const auto started = start(dir.path(), *clangd);
    lsp_client& client = *started;
    const std::string uri = uri_of(dir / "main.ru.c");
    open(client, uri, "#включить <размеры.ru.h>\n" + program_body);
    // Takes the first diagnostics for the document whatever they say; the next line requires that
    // there are some, without depending on their wording.
    const json not_found = client.wait_for({{"method", "textDocument/publishDiagnostics"}, {"params", {{"uri", uri}}}});
    ASSERT_FALSE(not_found["params"]["diagnostics"].empty()) << not_found.dump();

    database({"cc", "-Iinc", "-c", "main.ru.c"});
    // The document is neither reopened nor edited: the news about the database alone must lead to
    // a new build of it.
    client.notify("workspace/didChangeWatchedFiles",
                  {{"changes", {{{"uri", uri_of(dir / "compile_commands.json")}, {"type", 2}}}}});
    client.wait_for(diagnostics(uri, 1, json::array()));
    EXPECT_EQ(client.finish(), 0);
    expect_no_mirror_path(client);
}

TEST(lsp_headers, a_rename_edits_the_native_header_too) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    temp_dir dir;
    const std::string header = dir / "размеры.ru.h";
    write_file(header, "внешний цел ширина;\n");
    const auto started = start(dir.path(), *clangd);
    lsp_client& client = *started;
    const std::string uri = uri_of(dir / "main.ru.c");
    open(client, uri_of(header), "внешний цел ширина;\n");
    open(client, uri, "#включить \"размеры.ru.h\"\n" + program_body);
    // Both built (and so in clangd's index), in whichever order.
    for (std::set<std::string> built; built.size() < 2;) {
        const json published = client.wait_for({{"method", "textDocument/publishDiagnostics"}});
        if (published.is_null()) break;
        EXPECT_EQ(published["params"]["diagnostics"], json::array()) << published.dump();
        built.insert(published["params"]["uri"].get<std::string>());
    }
    client.request(2, "textDocument/rename",
                   {{"textDocument", {{"uri", uri}}}, {"position", position(1, 30)}, {"newName", "длина"}});
    const json reply = client.wait_for({{"id", 2}});
    const json& changes = reply["result"]["changes"];
    // Compared whole, so an extra edit in either file fails the test. A file missing from the
    // changes gives null, which fails the comparison and prints the reply. Both ranges are places
    // in the user's own text.
    EXPECT_EQ(changes.value(uri, json()), json::array({{{"newText", "длина"}, {"range", use}}})) << reply.dump();
    EXPECT_EQ(changes.value(uri_of(header), json()), json::array({{{"newText", "длина"}, {"range", range(0, 12, 18)}}}))
        << reply.dump();
    EXPECT_EQ(client.finish(), 0);
    expect_no_mirror_path(client);
}

TEST(lsp_headers, the_editor_is_asked_to_watch_headers_and_the_build) {
    temp_dir dir;
    // Needs no clangd: the path given does not exist, and the server still has to answer and ask
    // for its watches. The client is built directly because start() announces other capabilities.
    lsp_client client(dir.path(), {}, {"--clangd", dir / "no-clangd"});
    // The editor has to say that it accepts registrations made at run time before a server may
    // send one.
    client.request(1, "initialize",
                   {{"capabilities", {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}}}});
    client.wait_for({{"id", 1}});
    client.notify("initialized", json::object());
    const json asked = client.wait_for({{"method", "client/registerCapability"}});
    const json& registration = asked["params"]["registrations"][0];
    EXPECT_EQ(registration["method"], "workspace/didChangeWatchedFiles") << asked.dump();
    EXPECT_EQ(registration["registerOptions"]["watchers"][1]["globPattern"], "**/compile_commands.json");
    // This is a reply, which carries the server's own id and no method. request() and notify()
    // both add a method, so the message is framed by hand.
    client.send_raw(framed(json{{"jsonrpc", "2.0"}, {"id", asked["id"]}, {"result", nullptr}}.dump()));
    EXPECT_EQ(client.finish(), 0);
}

TEST(lsp_headers, completion_spells_a_headers_words_as_the_header_does) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    temp_dir dir;
    write_file(dir / "размеры.ru.h", "внешний цел ширина;\n");
    const auto started = start(dir.path(), *clangd);
    lsp_client& client = *started;
    const std::string uri = uri_of(dir / "main.ru.c");
    // "шир" ends at unit 32 of line 1; the document has no other word of the header's.
    open(client, uri, "#включить \"размеры.ru.h\"\nцел главная(пусто) { вернуть шир; }\n");
    // Waits until the document has been built once, so that the header's words are known. What the
    // diagnostics say does not matter, as the unfinished word is an error anyway.
    client.wait_for({{"method", "textDocument/publishDiagnostics"}, {"params", {{"uri", uri}}}});
    client.request(2, "textDocument/completion", {{"textDocument", {{"uri", uri}}}, {"position", position(1, 32)}});
    const json reply = client.wait_for({{"id", 2}});
    bool offered = false;
    for (const json& item : reply["result"]["items"])
        offered = offered || item.value("label", "").find("ширина") != std::string::npos;
    EXPECT_TRUE(offered) << reply.dump();
    EXPECT_EQ(client.finish(), 0);
}

// The document's name asks for no pack, so its German words can be understood only if the pack
// comes from the command's --def. The second case has a database that is valid JSON, but its
// directory is a number.
TEST(lsp_headers, the_builds_xlatsrc_cc_command_names_the_pack) {
    const auto clangd = some_clangd();
    if (!clangd) GTEST_SKIP() << "no clangd is installed";
    const struct {
        const char* name;
        std::string database;
        // An empty list stands for a document that was translated and compiled without complaint.
        // The other case expects one diagnostic from xlatsrc itself, with an empty range at the
        // start of the document.
        json published;  // what the document's diagnostics hold
    } cases[] = {
        {"the pack of --def", R"([{"directory": ".", "file": "main.c", "command": "xlatsrc-cc --def de.def cc -c main.c"}])",
         {{"diagnostics", json::array()}}},
        {"a file that is no compile_commands.json", "[{\"directory\": 1}]",
         {{"diagnostics", {{{"source", "xlatsrc"}, {"range", range(0, 0, 0)}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        write_file(dir / "compile_commands.json", c.database);
        const auto started = start(dir.path(), *clangd);
        lsp_client& client = *started;
        // German, in a file whose name asks for no pack.
        const std::string uri = uri_of(dir / "main.c");
        open(client, uri, "ganzzahl hauptprogramm(leer) { zurückgeben 0; }\n");
        json expected{{"method", "textDocument/publishDiagnostics"}, {"params", c.published}};
        // The URI depends on the temporary directory, so it is added to the expected parameters
        // here and not in the table.
        expected["params"]["uri"] = uri;
        const json published = client.wait_for(expected);
        // The message must name the file at fault, since the diagnostic is shown in another one.
        // The empty list of the first case has no element to look at.
        if (!c.published["diagnostics"].empty()) {
            EXPECT_NE(published["params"]["diagnostics"][0].value("message", "").find("compile_commands.json"),
                      std::string::npos)
                << published.dump();
        }
        EXPECT_EQ(client.finish(), 0);
    }
}

}  // namespace
}  // namespace xlatsrc::test
