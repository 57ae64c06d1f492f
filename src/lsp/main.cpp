// xlatsrc-lsp: the language server between an editor and clangd for
// sources written in a native language.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/server.hpp"
#include "platform/platform.hpp"

namespace {

constexpr std::string_view usage =
    "Usage: xlatsrc-lsp [--clangd PATH]\n"
    "A language server on standard input and output: it translates the editor's\n"
    "NAME.LANG.c documents with the pack LANG and lets clangd answer for them.\n";

}  // namespace

int main(int argc, char** argv) {
    xlatsrc::platform::open_standard_streams();
    xlatsrc::server_options options{argc > 0 ? argv[0] : "xlatsrc-lsp", std::nullopt};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--clangd" && i + 1 < argc) {
            options.clangd = argv[++i];
        } else if (arg.starts_with("--clangd=")) {
            options.clangd = std::string(arg.substr(9));
        } else if (arg == "--stdio") {
            // What editors pass to ask for standard input and output, the only channel.
        } else if (arg == "--help") {
            std::fputs(usage.data(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("xlatsrc-lsp 1.0.0");
            return 0;
        } else {
            std::fprintf(stderr, "xlatsrc-lsp: unknown argument %s\n%s", argv[i], usage.data());
            return 2;
        }
    }
    xlatsrc::server server(std::move(options));
    return server.run();
}
