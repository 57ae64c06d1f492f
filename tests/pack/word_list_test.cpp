// The word lists of the packs' README: made from the packs, grouped by the
// English words, rewritten only between their marker lines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "e2e/xlatsrc_run.hpp"
#include "pack/pack_tool.hpp"
#include "pack/word_list.hpp"

namespace xlatsrc::test {
namespace {

const std::string pack_text = "\xEF\xBB\xBFxlatsrc definitions: Russian\n\n"
                              "ж\nzh\nпока\nwhile\n#включить\n#include\nцел\nint\nпока\ndo\nмой\nmine\nесли\nif\n";

// Groups in the order of the English words, the rules of a group likewise;
// only the first rule of a key; words of no group last.
const std::string expected_list =
    "<details><summary>Word list (5 words)</summary>\n\n"
    "| Russian | C/C++ |\n|---|---|\n"
    "| **Preprocessor** | |\n| `#включить` | `#include` |\n"
    "| **Types** | |\n| `цел` | `int` |\n"
    "| **Control flow** | |\n| `если` | `if` |\n| `пока` | `while` |\n"
    "| **Other names** | |\n| `мой` | `mine` |\n"
    "\n</details>\n";

TEST(word_list, groups_the_rules_that_apply_by_their_english_word) {
    EXPECT_EQ(word_list(read_pack(pack_text)), expected_list);
}

TEST(word_list, rewrites_only_what_stands_between_the_markers) {
    const std::string readme = "# Packs\n\ntext\n<!-- word list: ru.def -->\nold\nlines\n<!-- end of word list -->\n"
                               "more\n<!-- word list: ru.def -->\n<!-- end of word list -->\n";
    std::vector<std::string> loaded;
    const std::string updated = update_word_lists(readme, [&](const std::string& name) {
        loaded.push_back(name);
        return read_pack(pack_text);
    });
    EXPECT_EQ(updated, "# Packs\n\ntext\n<!-- word list: ru.def -->\n" + expected_list +
                           "<!-- end of word list -->\nmore\n<!-- word list: ru.def -->\n" + expected_list +
                           "<!-- end of word list -->\n");
    EXPECT_EQ(loaded, (std::vector<std::string>{"ru.def", "ru.def"}));
    EXPECT_EQ(update_word_lists(updated, [&](const std::string&) { return read_pack(pack_text); }), updated);
}

TEST(word_list, refuses_a_list_without_its_end) {
    try {
        update_word_lists("a\n<!-- word list: ru.def -->\nb\n", [](const std::string&) { return pack_file{}; });
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "2: the word list of ru.def has no line \"<!-- end of word list -->\" after it");
    }
}

// The program: --check fails while the README and the pack differ and
// changes nothing; without it the README is rewritten, and then checks.
TEST(word_list_program, checks_and_rewrites_a_readme) {
    temp_dir dir;
    write_file(dir / "ru.def", pack_text);
    const std::string stale = "<!-- word list: ru.def -->\n| old |\n<!-- end of word list -->\n";
    write_file(dir / "README.md", stale);
    const process_options options{{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}};
    const auto checked = run_process({pack_program(), "word-lists", "--check", "README.md"}, options);
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(console_text(checked.output), "README.md: error: the word lists are not those of the packs; run "
                                            "xlatsrc-pack word-lists README.md\n");
    EXPECT_EQ(read_file(dir / "README.md"), stale);
    ASSERT_EQ(run_process({pack_program(), "word-lists", "README.md"}, options).status, 0);
    EXPECT_EQ(read_file(dir / "README.md"),
              "<!-- word list: ru.def -->\n" + expected_list + "<!-- end of word list -->\n");
    EXPECT_EQ(run_process({pack_program(), "word-lists", "--check", "README.md"}, options).status, 0);
    EXPECT_EQ(list_directory(dir.path()), "README.md ru.def");
}

}  // namespace
}  // namespace xlatsrc::test
