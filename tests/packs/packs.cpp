#include "packs/packs.hpp"

#include <sstream>

#include "support/files.hpp"
#ifdef _WIN32
#include "support/wine.hpp"
#endif
#include "tables/definition_reader.hpp"
#include "text/byte_io.hpp"
#include "text/narrow.hpp"

namespace xlatsrc::test {

namespace {

// Splits the comma-separated lists the build passes in.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> items;
    std::istringstream stream{std::string(list)};
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

}  // namespace

std::vector<std::string> pack_names() { return split(XLATSRC_PACK_NAMES); }

std::filesystem::path pack_path(const std::string& name) {
    return source_dir() / "definitions" / (name + ".def");
}

std::filesystem::path reverse_pack_path(const std::string& name) {
    return std::filesystem::path(XLATSRC_REVERSE_PACK_DIR) / (name + ".def");
}

std::vector<std::string> example_names() { return split(XLATSRC_EXAMPLES); }

std::string c_compiler() { return XLATSRC_C_COMPILER; }
std::string cxx_compiler() { return XLATSRC_CXX_COMPILER; }
#ifdef _WIN32
// Under wine the build's paths are Unix paths, which Windows programs know by other names.
std::string pack_tool() { return wine::windows_path(XLATSRC_PACK_TOOL); }
#else
std::string pack_tool() { return XLATSRC_PACK_TOOL; }
#endif

std::string utf8(std::u16string_view text) { return to_narrow(text, narrow_encoder(utf8_encoding())); }

std::string test_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(keep ? c : '_');
    }
    return name;
}

const std::vector<std::string_view> c_keywords = {
    "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr",
    "continue", "default", "do", "double", "else", "enum", "extern", "false", "float", "for",
    "goto", "if", "inline", "int", "long", "nullptr", "register", "restrict", "return", "short",
    "signed", "sizeof", "static", "static_assert", "struct", "switch", "thread_local", "true",
    "typedef", "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while",
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128",
    "_Decimal32", "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert",
    "_Thread_local"};

const std::vector<std::string_view> cpp_keywords = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

const std::vector<std::string_view> directives = {
    "#include", "#define", "#undef", "#if", "#ifdef", "#ifndef", "#elif", "#elifdef",
    "#elifndef", "#else", "#endif", "#error", "#warning", "#pragma", "#line", "#embed",
    "defined"};

const std::vector<std::string_view> standard_names = {
    "main", "printf", "scanf", "puts", "putchar", "getchar", "fprintf", "sprintf", "snprintf",
    "fopen", "fclose", "fgets", "fputs", "malloc", "calloc", "realloc", "free", "exit",
    "strlen", "strcpy", "strcmp", "strcat", "memcpy", "memset", "size_t", "NULL", "EOF",
    "stdin", "stdout", "stderr", "FILE", "std", "cout", "cin", "cerr", "endl", "string",
    "vector", "map", "set", "pair", "array", "begin", "end", "push_back", "size",
    "fputc", "fgetc", "fread", "fwrite", "EXIT_SUCCESS", "EXIT_FAILURE", "empty", "clear",
    "insert", "erase", "find", "first", "second"};

}  // namespace xlatsrc::test
