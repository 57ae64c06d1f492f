// A stand-in for a Windows compiler, for the launcher's tests under wine:
// prints each argument it was given on a line of standard output ("arg: "),
// then, for each C source among them, the diagnostics that GCC, Clang and
// MSVC print on Windows for an undeclared identifier at line 3, column 5 of
// the file it reads, naming the file in each compiler's spelling of its path;
// with -fdiagnostics-format=sarif or =json, Clang's SARIF or GCC's JSON line.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    return out;
}

// The identifier at column 5 of line 3 of `text`: what the compiler reports.
std::string word_at_3_5(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(lines, line);
    std::size_t end = 4;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    return line.size() > 4 ? line.substr(4, end - 4) : std::string();
}

std::string replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// Clang's SARIF and GCC's JSON for the same error, as one line each.
void report_as_json(const std::string& format, const std::string& path, const std::string& word) {
    if (format == "sarif")
        std::fprintf(stderr,
                     "{\"version\":\"2.1.0\",\"runs\":[{\"results\":[{\"level\":\"error\",\"message\":{\"text\":"
                     "\"use of undeclared identifier '%s'\"},\"locations\":[{\"physicalLocation\":{"
                     "\"artifactLocation\":{\"uri\":\"file:///%s\"},\"region\":{\"startLine\":3,\"startColumn\":5}}}]}]}]}\n",
                     word.c_str(), path.c_str());
    else
        std::fprintf(stderr,
                     "[{\"kind\": \"error\", \"message\": \"\u2018%s\u2019 undeclared\", \"locations\": "
                     "[{\"caret\": {\"file\": \"%s\", \"line\": 3, \"column\": 5}}]}]\n",
                     word.c_str(), path.c_str());
}

void report(const std::string& path, const std::string& format) {
    std::ifstream file(std::filesystem::path(wide(path)), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string word = word_at_3_5(text.str());
    const std::string backslashes = replaced(path, '/', '\\');
    std::string lower_drive = replaced(path, '\\', '/');
    if (lower_drive.size() > 1 && lower_drive[1] == ':') lower_drive[0] = static_cast<char>(std::tolower(lower_drive[0]));
    if (!format.empty()) return report_as_json(format, lower_drive, word);
    std::fprintf(stderr, "%s:3:5: error: \xE2\x80\x98%s\xE2\x80\x99 undeclared\n", backslashes.c_str(), word.c_str());
    std::fprintf(stderr, "%s:3:5: error: use of undeclared identifier '%s'\n", lower_drive.c_str(), word.c_str());
    std::fprintf(stderr, "%s(3,5): error C2065: '%s': undeclared identifier\n", backslashes.c_str(), word.c_str());
    std::fprintf(stderr, "%s(3): error C2143: syntax error: missing ';' before '}'\n", lower_drive.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool reported = false;
    std::string format;
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = utf8(argv[i]); arg.starts_with("-fdiagnostics-format=")) format = arg.substr(21);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = utf8(argv[i]);
        std::printf("arg: %s\n", arg.c_str());
        if (arg.size() > 2 && arg.ends_with(".c")) {
            report(arg, format);
            reported = true;
        }
    }
    return reported ? 1 : 0;
}
