// Lines written to a console or to what stands in its place. A console
// window on Windows shows them in UTF-16, every script at once; a file or a
// pipe gets bytes, in the encoding that its reader expects of the program.
#pragma once

#include <cstdio>
#include <string_view>

namespace xlatsrc::platform {

// What a Windows file or pipe gets of a line; POSIX writes the bytes held.
enum class pipe_encoding {
    ansi_code_page,  // "?" for each character that the code page lacks (xlatsrc: what compilers read)
    utf8,            // every character (xlatsrc-pack: what editors and build tools read)
};

// Writes `line` (UTF-8 on Windows, as file names are held) and a line end
// to `console`, flushed.
void write_console_line(std::FILE* console, std::string_view line, pipe_encoding piped);

}  // namespace xlatsrc::platform
