// Fuzz target: the definition file loader, from the file's bytes to the
// rule tables and their index.
//
// Input: one selector byte, the environment's locale (fuzz_input.hpp), which
// converts the locale name on line 2; the rest is the definition file.
#include <cstring>
#include <map>
#include <stdexcept>

#include "fuzz_input.hpp"
#include "tables/definition_reader.hpp"
#include "tables/rule_index.hpp"

namespace xlatsrc::fuzz {
namespace {

bool has_zero_byte(const std::string& text) { return text.find('\0') != std::string::npos; }

// The tables and their index against what a walk of the tables from the front gives.
void check_tables(const char_table& chars, const word_table& words) {
    std::map<std::u16string, const std::string*> first_rule;
    for (const word_rule& rule : words) {
        check(rule.key.size() >= 2, "a word rule with a key of fewer than two units");
        check(!has_zero_byte(rule.value), "a zero byte in a word rule's value");
        first_rule.try_emplace(rule.key.substr(0, rule.key.find(u'\0')), &rule.value);
    }
    std::map<char16_t, std::string> joined;
    for (const char_rule& rule : chars) {
        check(!has_zero_byte(rule.value), "a zero byte in a character rule's value");
        joined[rule.unit] += rule.value;
    }

    const rule_index index(chars, words);
    for (const auto& [key, value] : first_rule) {
        const std::string* found = index.find_word(key);
        check(found != nullptr && *found == *value, "the index misses the first rule of a key");
    }
    // Every unit a rule names, and its neighbours, which share its page of the index.
    for (const auto& [named, value] : joined) {
        for (const char16_t unit : {char16_t(named - 1), named, char16_t(named + 1)}) {
            std::string_view found;
            const bool named = index.find_char(unit, found);
            const auto it = joined.find(unit);
            if (it == joined.end())
                check(!named, "the index names a unit that no rule names");
            else
                check(named && found == it->second,
                      "the index does not join a unit's character rules in file order");
        }
    }
}

}  // namespace
}  // namespace xlatsrc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace xlatsrc;
    using namespace xlatsrc::fuzz;
    fuzz_input input(data, size);
    const locale_environment* environment = pick_environment(input.byte());
    if (environment == nullptr) return 0;
    const locale_info startup = select_locale("", *environment);

    memory_source file(input.rest());
    try {
        definition_stream stream(file);
        const locale_info definition =
            read_definition_header(stream, encoder_for(*startup.enc), *environment);
        char_table chars;
        word_table words;
        read_definition_rules(stream, encoder_for(*definition.enc), chars, words);
        check(stream.at_end(), "rules read without reaching the end of the file");
        check_tables(chars, words);
    } catch (const std::runtime_error& failure) {
        const char* message = failure.what();
        check(std::strcmp(message, "bad locale name") == 0 ||
                  std::strcmp(message, "Invalid definition file") == 0,
              message);
    }
    return 0;
}
