// Positions of native documents and their translations, both ways, in the
// editor's two encodings; the editor's changes applied to the native text.
#include "lsp/position_map.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lsp/document_store.hpp"
#include "support/files.hpp"

namespace xlatsrc {
namespace {

// Opens small texts in a document_store and checks what the resulting document offers. The store
// gets its definition file and the editor's encoding when it is built, so the tests make a new one
// wherever either of them varies. A document that could be translated has positions, asked in both
// directions; one that could not has a failure with a message and no translation. Changes are made
// through the store, which alters the text of the open document. The definitions come from the
// source tree, so the expected places depend on the Russian pack's words.
std::string pack(const char* name) { return (test::source_dir() / "definitions" / name).string(); }

struct position_case {
    const char* text;
    position_encoding editor;
    text_position native;     // the editor's
    text_position translated;  // clangd's, in UTF-8 bytes
    // Whether the place closes a range. It is passed in both directions and matters inside a word,
    // where a start and an end go to different sides.
    bool range_end;
};

TEST(position_map, maps_places_between_words_and_ends_of_words_both_ways) {
    // "цел ч = 1;" is "int ch = 1;" in Russian: words of other lengths.
    const char* line = "цел ч = 1; // ж\n\U0001F600 цел й;\n";
    const position_case cases[] = {
        {line, position_encoding::utf16, {0, 0}, {0, 0}, false},
        {line, position_encoding::utf16, {0, 3}, {0, 3}, false},     // after the keyword "int"
        {line, position_encoding::utf8, {0, 6}, {0, 3}, false},
        {line, position_encoding::utf16, {0, 4}, {0, 4}, false},
        {line, position_encoding::utf16, {0, 14}, {0, 15}, false},   // in the comment, after "ch"
        {line, position_encoding::utf8, {0, 18}, {0, 15}, false},
        {line, position_encoding::utf16, {1, 3}, {1, 5}, false},     // after a character beyond U+FFFF
        {line, position_encoding::utf16, {1, 6}, {1, 8}, true},      // the end of "int" on line 2
        {line, position_encoding::utf8, {1, 11}, {1, 8}, true},
    };
    for (const position_case& c : cases) {
        document_store documents("xlatsrc-lsp", pack("ru.def"), c.editor);
        const document& doc = documents.open("file:///tmp/a.ru.c", "c", 1, c.text);
        // Positions are missing when the translation failed, so the test stops here, before they
        // are used, and prints the reason if there is one.
        ASSERT_TRUE(doc.positions) << (doc.failure ? doc.failure->message : "");
        EXPECT_EQ(doc.positions->to_translation(c.native, c.range_end), c.translated)
            << c.text << " at " << c.native.line << ":" << c.native.character;
        // The way back has to give the very place started from, so the rows hold only places that
        // have an exact partner.
        EXPECT_EQ(doc.positions->to_editor(c.translated, c.range_end), c.native)
            << c.text << " at " << c.translated.line << ":" << c.translated.character;
    }
}

TEST(position_map, maps_inside_a_word_to_its_start_or_the_end_of_a_range) {
    document_store documents("xlatsrc-lsp", pack("ru.def"), position_encoding::utf16);
    const document& doc = documents.open("file:///tmp/a.ru.c", "c", 1, "печатьф(1);\n");
    ASSERT_TRUE(doc.positions);
    // "печатьф" (7 units) is "printf" (6 bytes).
    EXPECT_EQ(doc.positions->to_editor({0, 3}), (text_position{0, 0}));
    // A range over part of a word grows to the whole word: its start at byte 3 goes to 0 and its
    // end to 7. Without the flag both ends would fall on 0 and the range would be empty.
    EXPECT_EQ(doc.positions->to_editor({0, 3}, true), (text_position{0, 7}));
    EXPECT_EQ(doc.positions->to_translation({0, 2}), (text_position{0, 0}));
    EXPECT_EQ(doc.positions->to_translation({0, 2}, true), (text_position{0, 6}));
    // Byte 6 is the end of printf and not inside it, so it maps to the end of печатьф even without
    // the flag.
    EXPECT_EQ(doc.positions->to_editor({0, 6}), (text_position{0, 7}));
    EXPECT_FALSE(doc.positions->to_editor({5, 0}));
    EXPECT_FALSE(doc.positions->to_translation({5, 0}));
}

TEST(document_store, applies_the_editors_changes_in_its_encoding) {
    struct change_case {
        position_encoding editor;
        text_position from, to;
        const char* text;
        const char* expected;
    };
    const char* before = "а\U0001F600б\nвг\n";
    const change_case cases[] = {
        {position_encoding::utf16, {0, 1}, {0, 3}, "x", "аxб\nвг\n"},   // the pair is two units
        {position_encoding::utf8, {0, 2}, {0, 6}, "x", "аxб\nвг\n"},    // and four bytes
        {position_encoding::utf16, {0, 4}, {1, 1}, "", "а\U0001F600бг\n"},
        {position_encoding::utf16, {0, 99}, {0, 99}, "!", "а\U0001F600б!\nвг\n"},  // past the line: its end
        {position_encoding::utf16, {9, 0}, {9, 0}, "е", "а\U0001F600б\nвг\nе"},     // past the text: its end
    };
    for (const change_case& c : cases) {
        document_store documents("xlatsrc-lsp", pack("ru.def"), c.editor);
        document& doc = documents.open("file:///tmp/a.ru.c", "c", 1, before);
        // The two places are read in the encoding given to the store, and doc is changed in place,
        // which is why it is not const here.
        documents.change(doc, std::pair{c.from, c.to}, c.text);
        EXPECT_EQ(doc.text, c.expected) << c.from.line << ":" << c.from.character;
    }
}

TEST(document_store, says_why_a_document_has_no_translation) {
    test::temp_dir dir;
    test::write_file(dir / "bad.def", "xlatsrc definitions\nno-such-locale\n");
    // The message must start with begins and contain says somewhere. An empty says is found in any
    // message, so the first row rests on its beginning alone. In the second, the path is followed
    // by :2, the line of bad.def with the locale name.
    const struct {
        std::string named;
        std::string begins, says;
    } cases[] = {
        {dir / "missing.def", "Cannot open definition file " + (dir / "missing.def"), ""},
        {dir / "bad.def", dir / "bad.def:2", "bad locale name"},
    };
    for (const auto& c : cases) {
        document_store documents("xlatsrc-lsp", c.named, position_encoding::utf16);
        const document& doc = documents.open("file:///tmp/a.ru.c", "c", 1, "цел а;\n");
        // Stops the test when there is no failure, since its message is read right after.
        ASSERT_TRUE(doc.failure);
        EXPECT_EQ(doc.failure->message.substr(0, c.begins.size()), c.begins);
        EXPECT_NE(doc.failure->message.find(c.says), std::string::npos) << doc.failure->message;
        EXPECT_FALSE(doc.translation);
    }
}

}  // namespace
}  // namespace xlatsrc
