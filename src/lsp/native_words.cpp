/*
 * Builds a table from the words of a translation to the user's own spellings and rewrites text
 * with it. The document's word trace fills the table first, the pack's word rules and further
 * headers only add what is missing, and respell looks each word up through native. The first
 * spelling stored for a word therefore stays.
 */
#include "lsp/native_words.hpp"

#include "text/narrow.hpp"
#include "text/encoding.hpp"

namespace xlatsrc {

// The order matters: emplace leaves an existing key alone, so the spelling used in the document
// wins over the pack's, and of several rules with one value the first wins.
native_words::native_words(const translated_file& file, const definition& definition, bool with_pack) {
    add(file);
    if (!with_pack) return;
    const narrow_encoder utf8(utf8_encoding());
    for (const word_rule& rule : definition.words()) {
        std::string spelled;
        utf8.append(rule.key, spelled);
        if (spelled != rule.value) words_.emplace(rule.value, std::move(spelled));
    }
}

void native_words::add(const translated_file& file) {
    const narrow_encoder utf8(utf8_encoding());
    for (const traced_word& word : file.trace.words) {
        const std::string_view translated = std::string_view(file.output).substr(word.output_offset, word.output_size);
        if (words_.contains(translated)) continue;
        std::string spelled;
        utf8.append(file.trace.spelling(word), spelled);
        // Words spelled the same on both sides are left out, so a lookup that finds nothing means
        // that the word stays as it is.
        if (spelled != translated) words_.emplace(std::string(translated), std::move(spelled));
    }
}

std::optional<std::string> native_words::native(std::string_view word) const {
    const auto found = words_.find(word);
    if (found == words_.end()) return std::nullopt;
    return found->second;
}

namespace {

bool word_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || b == '_' || (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

}  // namespace

std::string native_words::respell(std::string_view text, bool quoted_only) const {
    std::string out;
    out.reserve(text.size());
    char quote = 0;  // the open quote, when quoted_only
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const bool starts_word = word_byte(c) || (c == '#' && i + 1 < text.size() && word_byte(text[i + 1]));
        if (!starts_word) {
            // Only the quote character that opened a quotation closes it: in `a'b` the inner '
            // leaves the backtick open.
            if (c == '\'' || c == '`') quote = quote == 0 ? c : (quote == c ? 0 : quote);
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && word_byte(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        const auto spelled = quoted_only && quote == 0 ? std::nullopt : native(word);
        out += spelled ? *spelled : std::string(word);
        i = end;
    }
    return out;
}

}  // namespace xlatsrc
