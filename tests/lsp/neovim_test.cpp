// A real editor: Neovim headless with its built-in LSP client, scripted in
// Lua (neovim_session.lua), on a Russian document through the built
// xlatsrc-lsp and clangd: the diagnostic it shows and a completion item.
#include <gtest/gtest.h>

#include <string>

#include "lsp/lsp_client.hpp"
#include "support/files.hpp"
#include "support/process.hpp"

namespace xlatsrc::test {
namespace {

TEST(neovim, shows_the_native_diagnostic_and_completes_a_native_prefix) {
    const auto nvim = on_path("nvim");
    const auto clangd = some_clangd();
    if (!nvim || !clangd) GTEST_SKIP() << "Neovim or clangd is not installed";
    temp_dir dir;
    // "вернуть х" with х undeclared, at bytes 51 to 53; "печ" ends at unit 11 of line 1.
    write_file(dir / "main.ru.c", "цел главная(пусто) { вернуть х; }\nцел ч = печ\n");
    const std::string server = server_command(dir.path(), {"ru.def"}, {}).front();
    process_options options;
    options.working_directory = dir.path().string();
    options.environment = {{"LC_ALL", "C.UTF-8"},
                           {"HOME", dir.path().string()},
                           {"XDG_CONFIG_HOME", dir / "config"},
                           {"XDG_DATA_HOME", dir / "data"},
                           {"XDG_STATE_HOME", dir / "state"},
                           {"XDG_CACHE_HOME", dir / "cache"},
                           {"SERVER", server},
                           {"CLANGD", *clangd},
                           {"DOCUMENT", dir / "main.ru.c"},
                           {"OUT", dir / "out.txt"},
                           {"LINE", "1"},
                           {"CHARACTER", "11"}};
    const auto result = run_process({*nvim, "--headless", "-u", "NONE", "-i", "NONE", "-n", "-c",
                                     "luafile " + (source_dir() / "tests/lsp/neovim_session.lua").string()},
                                    options);
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    const std::string out = read_file(dir / "out.txt");
    EXPECT_TRUE(out.starts_with("0:51-0:53 Use of undeclared identifier 'х'\n")) << out;
    EXPECT_NE(out.find("\nitem печатьф\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace xlatsrc::test
