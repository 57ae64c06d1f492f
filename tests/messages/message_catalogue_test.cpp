// The .mo reader: catalogues in either byte order, and files that are no
// whole catalogue ignored (the messages stay English) rather than read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "messages/message_catalogue.hpp"
#include "messages/messages.hpp"
#include "support/files.hpp"

namespace xlatsrc::test {
namespace {

using entries = std::vector<std::pair<std::string, std::string>>;

// Translation of the empty string, where a .mo file keeps its metadata. The charset matters: the
// same layout with ISO-8859-1 is refused below.
const std::string utf8_header = "Content-Type: text/plain; charset=UTF-8\n";

// A .mo file as msgfmt lays it out: header, the two tables, then the strings.
std::string mo_file(const entries& messages, bool big_endian) {
    std::string out;
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = big_endian ? 24 - 8 * i : 8 * i;
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(messages.size());
    // The magic number goes through word() too, so its bytes tell a reader the order of all later
    // words: DE 12 04 95 in a little-endian file, 95 04 12 DE in a big-endian one.
    word(0x950412DE);
    word(0);
    word(count);
    // Seven header words make 28 bytes, and each table entry is a length and an offset, 8 bytes.
    // With three messages the English table is at 28, the translated one at 52 and the strings at
    // 76.
    word(28);
    word(28 + 8 * count);
    word(0);
    word(28 + 16 * count);
    std::uint32_t at = 28 + 16 * count;
    std::string strings;
    // All English strings come first, then all translations. The table loop below must walk in the
    // same order, because it finds offsets by adding up lengths.
    for (const bool translations : {false, true})
        for (const auto& [english, translated] : messages) {
            const std::string& text = translations ? translated : english;
            strings += text + '\0';
        }
    for (const bool translations : {false, true}) {
        for (const auto& [english, translated] : messages) {
            const std::string& text = translations ? translated : english;
            // The stored length leaves out the closing zero byte, but the offset steps over it:
            // the empty string at 76 puts the next at 77, whose 26 bytes put the one after at 104.
            word(static_cast<std::uint32_t>(text.size()));
            word(at);
            at += static_cast<std::uint32_t>(text.size() + 1);
        }
    }
    return out + strings;
}

// Sorted by the English text, as the format requires, since mo_file keeps the order given. A
// literal is split before "ffnet" because its f would be read as another hex digit of the escape.
const entries german = {{"", utf8_header},
                        {"cannot open the input file", "die Eingabedatei kann nicht ge\xC3\xB6" "ffnet werden"},
                        {"did you mean \xE2\x80\x98{1}\xE2\x80\x99 ({2})?", "meintest du \xC2\xBB{1}\xC2\xAB ({2})?"}};

TEST(message_catalogue, reads_either_byte_order) {
    for (const bool big_endian : {false, true}) {
        const auto catalogue = message_catalogue::parse(mo_file(german, big_endian));
        ASSERT_TRUE(catalogue) << big_endian;
        const std::string* found = catalogue->find("cannot open the input file");
        ASSERT_NE(found, nullptr) << big_endian;
        EXPECT_EQ(*found, "die Eingabedatei kann nicht ge\xC3\xB6" "ffnet werden");
        EXPECT_EQ(catalogue->find("cannot open"), nullptr);
        EXPECT_EQ(catalogue->find(""), nullptr) << "the header is no message";
    }
}

TEST(message_catalogue, refuses_what_is_no_whole_catalogue) {
    const std::string whole = mo_file(german, false);
    // Cut anywhere, the file misses a table or a string's end.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(message_catalogue::parse(whole.substr(0, size))) << size;
    struct hostile {
        const char* name;
        std::size_t offset;  // of the word changed
        std::uint32_t value;
    };
    // Some values would wrap in 32-bit sums: a table at 0xFFFFFFF0 plus its 24 bytes would seem to
    // end at 8, inside the file.
    const hostile cases[] = {
        {"wrong magic", 0, 0x12345678},
        {"newer revision", 4, 0x00020000},
        {"count past the end", 8, 0x7FFFFFFF},
        {"table past the end", 12, 0xFFFFFFF0},
        {"string length past the end", 28, 0xFFFFFFFF},
        {"string offset past the end", 32, 0xFFFFFFF8},
    };
    for (const hostile& c : cases) {
        std::string bytes = whole;
        // Low byte first, because whole was written little-endian.
        for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<char>((c.value >> (8 * i)) & 0xFF);
        EXPECT_FALSE(message_catalogue::parse(bytes)) << c.name;
    }
    // A string without its closing zero byte.
    std::string unterminated = whole;
    // This byte closes the last translation. Every length and offset still fits the file, so only
    // a look at the byte itself can refuse it.
    unterminated.back() = 'x';
    EXPECT_FALSE(message_catalogue::parse(unterminated));
    // A catalogue in another character set.
    EXPECT_FALSE(message_catalogue::parse(
        mo_file({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"a", "b"}}, false)));
}

TEST(messages, translate_through_the_first_catalogue_that_has_the_message) {
    temp_dir dir;
    std::filesystem::create_directories(dir.path() / "de" / "LC_MESSAGES");
    std::filesystem::create_directories(dir.path() / "ru" / "LC_MESSAGES");
    write_file(dir.path() / "de" / "LC_MESSAGES" / "xlatsrc.mo", mo_file(german, true));
    write_file(dir.path() / "ru" / "LC_MESSAGES" / "xlatsrc.mo", "not a catalogue");
    const messages english;
    // The ru file is no catalogue and de_AT has no directory, so the search must pass over both to
    // reach de.
    const messages chosen({dir.path().string()}, {"ru", "de_AT", "de"});
    const std::string meant = "did you mean \xE2\x80\x98{1}\xE2\x80\x99 ({2})?";
    EXPECT_EQ(english.translated(meant, {"zur\xC3\xBC" "ckgeben", "return"}),
              "did you mean \xE2\x80\x98zur\xC3\xBC" "ckgeben\xE2\x80\x99 (return)?");
    EXPECT_EQ(chosen.translated(meant, {"zur\xC3\xBC" "ckgeben", "return"}),
              "meintest du \xC2\xBBzur\xC3\xBC" "ckgeben\xC2\xAB (return)?");
    // No catalogue holds this message, so it comes back in English.
    EXPECT_EQ(chosen.translated("the run failed"), "the run failed");
    // An argument is put in as it is, even where it looks like a placeholder.
    EXPECT_EQ(english.translated(meant, {"{2}", "x"}), "did you mean \xE2\x80\x98{2}\xE2\x80\x99 (x)?");
}

}  // namespace
}  // namespace xlatsrc::test
