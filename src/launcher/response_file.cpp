/*
 * Decides when arguments are too long for a command line, writes them as response file text, and
 * reads such text back. The writer and the reader are a pair: what response_file_text escapes,
 * response_file_words takes literally, so a change to one needs the other. expand_response_files
 * puts the reader's words in place of an "@FILE" argument.
 */
#include "launcher/response_file.hpp"

#include <stdexcept>
#include <string_view>

#include "launcher/files.hpp"
#include "platform/platform.hpp"

namespace xlatsrc {

namespace {

// Well below the system's limit, which the environment shares.
constexpr std::size_t command_line_bound = std::size_t{128} << 10;

// GCC's bound on the response files that one command opens.
constexpr std::size_t expansion_bound = 2000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool exceeds_command_line(const std::vector<std::string>& args) {
    std::size_t size = 0;
    // Each argument also takes its terminating null and its pointer in argv: with 8-byte pointers
    // "-c" counts 2 + 1 + 8 = 11.
    for (const std::string& arg : args) size += arg.size() + 1 + sizeof(char*);
    return size > command_line_bound;
}

std::string response_file_text(std::span<const std::string> args) {
    std::string text;
    for (const std::string& arg : args) {
        // Without the quotes the argument would be a blank line, which the reader skips.
        if (arg.empty()) text += "\"\"";
        for (const char c : arg) {
            if (std::string_view(" \t\n\r\v\f'\"\\").find(c) != std::string_view::npos) text += '\\';
            text += c;
        }
        text += '\n';
    }
    return text;
}

std::vector<std::string> response_file_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && is_space(text[i])) ++i;
        if (i == text.size()) return words;
        std::string word;
        char quote = 0;
        for (; i < text.size() && (quote != 0 || !is_space(text[i])); ++i) {
            const char c = text[i];
            // Holds inside both kinds of quotes too. A backslash that ends the text has nothing to
            // escape and is kept as a character.
            if (c == '\\' && i + 1 < text.size()) {
                word += text[++i];
            } else if (quote != 0) {
                if (c == quote) quote = 0; else word += c;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else {
                word += c;
            }
        }
        // Quotes do not end a word, so a"b c"d is the one word "ab cd"; an unclosed quote runs to
        // the end of the text.
        words.push_back(std::move(word));
    }
}

std::vector<std::string> expand_response_files(std::vector<std::string> args, std::size_t from) {
    std::size_t expanded = 0;
    // `i` stays put after an expansion, so the first inserted word is itself checked for '@'.
    for (std::size_t i = from; i < args.size();) {
        if (!args[i].starts_with('@')) {
            ++i;
            continue;
        }
        const std::string path = args[i].substr(1);
        const auto text = platform::is_regular_file(path) ? read_file(path) : std::nullopt;
        if (!text) {
            ++i;
            continue;
        }
        if (++expanded > expansion_bound)
            throw std::runtime_error("too many response files (@FILE) in the command, " + args[i] + " among them");
        // The file's words take its place and are read in turn.
        std::vector<std::string> words = response_file_words(*text);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(i), words.begin(), words.end());
    }
    return args;
}

}  // namespace xlatsrc
