// Dependency files mapped back from the mirror: the definition file joins
// the first rule however the compiler ends its lines.
#include <gtest/gtest.h>

#include <string>

#include "launcher/dependency_file.hpp"
#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

struct dependency_case {
    const char* name;
    std::string written;  // by the compiler, "M" for the mirror's directory of relative paths
    bool phony_targets;
    std::string expected;
};

std::string with_mirror(std::string text, const std::string& mirror) {
    for (std::size_t at = text.find('M'); at != std::string::npos; at = text.find('M', at + mirror.size()))
        text.replace(at, 1, mirror);
    return text;
}

TEST(dependency_file, adds_the_definition_file_to_the_first_rule) {
    const definition rules(pack_path("ru"), {"C.UTF-8", &utf8_encoding()}, {"C.UTF-8", 0}, "");
    const mirror_tree mirror("/tmp/mirror", rules, {});
    const std::string relative = mirror.mirror_of("");
    const dependency_case cases[] = {
        {"lf", "a.o: Ma.c \\\n Mb.h\n", false, "a.o: a.c \\\n b.h \\\n /d/ru.def\n"},
        // As compilers on Windows write it: each line ends with CR LF.
        {"crlf", "a.o: Ma.c \\\r\n Mb.h\r\n", false, "a.o: a.c \\\r\n b.h \\\r\n /d/ru.def\r\n"},
        {"crlf_phony", "a.o: Ma.c \\\r\n Mb.h\r\n\r\nMb.h:\r\n", true,
         "a.o: a.c \\\r\n b.h \\\r\n /d/ru.def\r\n\r\nb.h:\r\n\r\n/d/ru.def:\r\n"},
        {"crlf_one_line", "a.o: Ma.c\r\n", false, "a.o: a.c \\\r\n /d/ru.def\r\n"},
        // Cut off after the last line's CR.
        {"crlf_cut_short", "a.o: Ma.c \\\r\n Mb.h\r", false, "a.o: a.c \\\r\n b.h \\\r\n /d/ru.def\r"},
        {"crlf_cut_short_phony", "a.o: Ma.c\r", true, "a.o: a.c \\\r\n /d/ru.def\r\n\r\n/d/ru.def:\r\n"},
    };
    for (const dependency_case& c : cases) {
        const auto mapped = map_dependencies(with_mirror(c.written, relative), mirror, "/d/ru.def", c.phony_targets);
        ASSERT_TRUE(mapped.has_value()) << c.name;
        EXPECT_EQ(*mapped, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace xlatsrc::test
