// The compiler's command line as the launcher reads it: the values it must
// read as the compilers themselves do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/compile_command.hpp"
#include "launcher/response_file.hpp"

namespace xlatsrc::test {
namespace {

// Checks how a command line is turned into data, without running a compiler. read_compile_command
// takes the words and, where given, the include variables; the tests then compare its fields, or
// the directories that search_chain derives from it, with tables of expected values. Splitting a
// response file into words is checked apart, through response_file_words.
TEST(compile_command, reads_the_tab_stop_as_the_compilers_do) {
    const struct {
        std::string option;
        // Values from 1 to 100 are kept, and others fall back to 8. 99999999999 does not fit in 32
        // bits, so it must not wrap round into a number that looks valid.
        unsigned expected;
    } cases[] = {
        {"-ftabstop=4", 4}, {"-ftabstop=1", 1}, {"-ftabstop=100", 100},
        // GCC and Clang ignore these and use 8.
        {"-ftabstop=0", 8}, {"-ftabstop=101", 8}, {"-ftabstop=100000000", 8}, {"-ftabstop=99999999999", 8},
    };
    for (const auto& c : cases) {
        const compile_command command = read_compile_command({"gcc", c.option, "-c", "main.c"});
        EXPECT_EQ(command.tab_stop, c.expected) << c.option;
    }
}

TEST(compile_command, reads_every_search_directory_in_the_compilers_order) {
    using strings = std::vector<std::string>;
    const struct {
        strings args;  // after "gcc"
        // The fields are given by position: the CPATH list, then the lists for C, C++ and
        // Objective-C, then the separator. The rows for a.cpp and a.m pick "f" and "g" from the
        // same values, by file suffix and by -x.
        include_environment environment;
        // The angle list is ordered by kind of option before position: in the first row "-I b"
        // comes last on the command line, yet b precedes s and z. A prefix is joined as plain
        // text, "p/" and "a" giving "p/a". -isysroot wins over a later --sysroot, hence /r/a and
        // not /x/a.
        strings quote, angle;
    } cases[] = {
        {{"-Ia", "-isystem", "s", "-iquote", "q", "-idirafter", "z", "-I", "b"}, {}, {"q"}, {"a", "b", "s", "z"}},
        {{"--include-directory=a", "--include-directory", "b", "-isystems", "--include-directory-after=z"},
         {},
         {},
         {"a", "b", "s", "z"}},
        {{"-iprefix", "p/", "-iwithprefixbefore", "a", "-iwithprefix", "s"}, {}, {}, {"p/a", "p/s"}},
        {{"-isysroot", "/r", "-I=/a", "--sysroot=/x", "-isystem", "$SYSROOT/s"}, {}, {}, {"/r/a", "/r/s"}},
        {{"--sysroot", "/x", "-I=/a"}, {}, {}, {"/x/a"}},
        // CPATH after the command's -I, C_INCLUDE_PATH after its -isystem; an empty entry is ".".
        {{"-isystem", "s", "-Ia", "a.c"}, {"c1::c2", "e", "f", "g", ':'}, {}, {"a", "c1", ".", "c2", "s", "e"}},
        {{"a.cpp"}, {"", "e", "f", "g", ':'}, {}, {"f"}},
        {{"-x", "objective-c", "a.m"}, {"", "e", "f", "g", ':'}, {}, {"g"}},
        // Values of other options are no directories.
        {{"-o", "-Ix", "-MF", "-isystem", "-Xlinker", "-Iy"}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        strings args = {"gcc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const compile_command command = read_compile_command(args, c.environment);
        // With true, search_chain gives just the -iquote directories, not the angle list that a
        // compiler would go on to. args[1] labels a failure, so a row needs at least one argument.
        EXPECT_EQ(search_chain(command, true), c.quote) << args[1];
        EXPECT_EQ(search_chain(command, false), c.angle) << args[1];
    }
}

TEST(compile_command, reads_the_files_of_the_compile) {
    using strings = std::vector<std::string>;
    const struct {
        strings args;  // after "gcc"
        strings sources, forced;
        // Empty when no file is named, as with a bare -M. With -M, the value of -o is the
        // dependency file.
        std::optional<std::string> dependency_file;
        // Set for options handed to the preprocessor that are not followed, and for -I-. The
        // -Wp,-MD and -Wp,-MMD forms are understood and leave it unset. Sources are still
        // collected after such an option.
        bool too_hard;
    } cases[] = {
        {{"-c", "a.c", "-o", "b.c.o", "-x", "c", "x.in"}, {"a.c", "x.in"}, {}, std::nullopt, false},
        {{"--include=f.h", "-include", "g.h", "--imacros", "m.h", "a.c"}, {"a.c"}, {"f.h", "g.h", "m.h"},
         std::nullopt, false},
        {{"-Wp,-MD,a.d", "-c", "a.c"}, {"a.c"}, {}, "a.d", false},
        {{"-Wp,-MMD,a.d,-MT,t,-MP", "-c", "a.c"}, {"a.c"}, {}, "a.d", false},
        {{"-MD", "-MF", "b.d", "-MT", "a.c", "-c", "a.c"}, {"a.c"}, {}, "b.d", false},
        {{"-M", "-o", "a.d", "a.c"}, {"a.c"}, {}, "a.d", false},
        {{"-M", "a.c"}, {"a.c"}, {}, std::nullopt, false},  // on standard output, caught and mapped
        {{"-Wp,-Iinc", "a.c"}, {"a.c"}, {}, std::nullopt, true},
        {{"-Xpreprocessor", "-Iinc", "a.c"}, {"a.c"}, {}, std::nullopt, true},
        {{"-I-", "a.c"}, {"a.c"}, {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        strings args = {"gcc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const compile_command command = read_compile_command(args);
        strings sources, forced;
        // Sources are kept as positions in command.args, not as text. In the first row b.c.o is
        // passed over as the value of -o, and x.in counts although its suffix names no language.
        for (const std::size_t i : command.sources) sources.push_back(command.args[i]);
        // The offset skips an option joined to its value: 10 for "--include=f.h", which leaves
        // "f.h". A value in an argument of its own has offset 0.
        for (const path_argument& i : command.forced_includes) forced.push_back(command.args[i.index].substr(i.offset));
        EXPECT_EQ(sources, c.sources) << args[1];
        EXPECT_EQ(forced, c.forced) << args[1];
        EXPECT_EQ(command.dependency_file, c.dependency_file) << args[1];
        EXPECT_EQ(command.too_hard.has_value(), c.too_hard) << args[1];
    }
}

TEST(compile_command, reads_a_response_file_as_gcc_does) {
    using strings = std::vector<std::string>;
    const struct {
        // Unlike in a shell, a backslash escapes inside single quotes too, so 'c\'d' reads as c'd.
        // An empty pair of quotes makes an empty word when it stands alone, but adds nothing
        // inside x''y.
        const char* text;
        strings words;
    } cases[] = {
        {"  -c\ta.c\n\n-Iinc  ", {"-c", "a.c", "-Iinc"}},
        {"'a b' \"c 'd'\" e\\ f", {"a b", "c 'd'", "e f"}},
        {"\"a\\\"b\" 'c\\'d' \\\\x", {"a\"b", "c'd", "\\x"}},
        {"\"\" x''y", {"", "xy"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(response_file_words(c.text), c.words) << c.text;
}

}  // namespace
}  // namespace xlatsrc::test
