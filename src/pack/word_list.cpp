/*
 * Builds the Markdown table of a pack's word rules and puts it between the marker lines of a
 * README. word_list files the applying rules in a map sorted by group and word position, then
 * prints a heading row wherever the group changes. update_word_lists copies the README line by
 * line and, after each opening marker, adds a new list for the pack that the callback loads.
 */
#include "pack/word_list.hpp"

#include <map>
#include <stdexcept>
#include <vector>

#include "pack/derived_packs.hpp"
#include "pack/english_words.hpp"

namespace xlatsrc {

namespace {

constexpr std::string_view begin_marker = "<!-- word list: ";
constexpr std::string_view begin_marker_end = " -->";
constexpr std::string_view end_marker = "<!-- end of word list -->";

// A table cell that shows its text as code.
std::string code_cell(std::string_view text) {
    std::string cell = "`";
    for (const char c : text) {
        // A bare bar would end the table cell even inside backticks, so || is written as \|\|.
        if (c == '|') cell += '\\';
        cell += c;
    }
    return cell + "`";
}

// The language's name from a title such as "xlatsrc definitions: Russian".
std::string language_of(const pack_file& pack) {
    const std::string title = utf8_of(pack.title);
    // The last colon and space count, so a title with several gives only the text after the final
    // one.
    const std::size_t colon = title.rfind(": ");
    return colon == std::string::npos ? "Native" : title.substr(colon + 2);
}

}  // namespace

std::string word_list(const pack_file& pack) {
    // Each group's rows in the order of the English words, then of the file;
    // words of no group last, in file order.
    std::map<std::pair<int, std::size_t>, std::vector<const pack_rule*>> rows;
    const auto words = english_words();
    std::size_t count = 0;
    for (const pack_rule* rule : applying_word_rules(pack)) {
        const english_word* word = find_english_word(utf8_of(rule->value));
        // 1000 sorts after every word_group value (0 to 14); with order 0 for all, these rules
        // share one entry and keep their file order.
        const int group = word ? static_cast<int>(word->group) : 1000;
        // The subtraction gives an index only while find_english_word points into the array that
        // english_words() spans.
        const std::size_t order = word ? static_cast<std::size_t>(word - words.data()) : 0;
        rows[{group, order}].push_back(rule);
        ++count;
    }
    std::string text = "<details><summary>Word list (" + std::to_string(count) + " words)</summary>\n\n| " +
                       language_of(pack) + " | C/C++ |\n|---|---|\n";
    // No group is -1, so the first entry prints its heading.
    int group = -1;
    for (const auto& [place, rules] : rows) {
        if (place.first != group) {
            group = place.first;
            const std::string_view title =
                group == 1000 ? std::string_view("Other names") : group_title(static_cast<word_group>(group));
            text += "| **" + std::string(title) + "** | |\n";
        }
        for (const pack_rule* rule : rules)
            text += "| " + code_cell(utf8_of(rule->key)) + " | " + code_cell(utf8_of(rule->value)) + " |\n";
    }
    return text + "\n</details>\n";
}

std::string update_word_lists(std::string_view readme,
                              const std::function<pack_file(const std::string& name)>& load) {
    std::vector<std::string_view> lines;  // each with its line end
    for (std::size_t position = 0; position < readme.size();) {
        // A last line without a line end makes find return npos, and the minimum then ends it at
        // the text's size: "a\nb" is cut at 2 and 3.
        const std::size_t end = std::min(readme.find('\n', position), readme.size() - 1) + 1;
        lines.push_back(readme.substr(position, end - position));
        position = end;
    }
    // Dropping CR as well lets markers match in a CRLF file; a blank line wraps npos + 1 to 0 and
    // gives empty text.
    const auto content = [](std::string_view line) { return line.substr(0, line.find_last_not_of("\r\n") + 1); };
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        const std::string_view line = content(lines[i]);
        if (!line.starts_with(begin_marker) || !line.ends_with(begin_marker_end)) continue;
        const std::string name(
            line.substr(begin_marker.size(), line.size() - begin_marker.size() - begin_marker_end.size()));
        std::size_t closing = i + 1;
        while (closing < lines.size() && content(lines[closing]) != end_marker) ++closing;
        if (closing == lines.size())
            throw std::runtime_error(std::to_string(i + 1) + ": the word list of " + name + " has no line \"" +
                                     std::string(end_marker) + "\" after it");
        // The old lines up to the closing marker are never copied, which is what replaces the
        // list.
        out += word_list(load(name));
        i = closing - 1;  // the closing marker is copied next
    }
    return out;
}

}  // namespace xlatsrc
