// Which headers the launcher translates when the compiler has directories of
// its own: it asks the compiler for them (a stand-in script that lists
// tc/include, below the user's directory, as GCC lists its own) and keeps
// the answer in the user's cache.
#include "launcher/compiler_directories.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;
using strings = std::vector<std::string>;

// A toolchain in dir/tc: bin/gcc, which answers -v with its list, the
// directories of CPATH first as GCC lists them (and notes each time it is
// asked in dir/asked), and compiles nothing; its header include/tc.h, and
// one of the same name in dir/inc.
struct toolchain {
    temp_dir dir;
    std::string compiler = (dir / "tc/bin/gcc");

    toolchain() {
        fs::create_directories(dir.path() / "tc/bin");
        fs::create_directories(dir.path() / "tc/include");
        fs::create_directories(dir.path() / "inc");
        write_file(dir / "tc/bin/gcc",
                   "#!/bin/sh\n"
                   "case \" $* \" in *\" -v \"*)\n"
                   "  echo \"$*\" >> '" + (dir / "asked") + "'\n"
                   "  printf '#include \"...\" search starts here:\\n#include <...> search starts here:\\n' >&2\n"
                   "  [ -n \"$CPATH\" ] && printf ' %s\\n' \"$CPATH\" >&2\n"
                   "  printf ' " + (dir / "tc/include") + "\\n /usr/include\\nEnd of search list.\\n' >&2;;\n"
                   "esac\n");
        fs::permissions(compiler, fs::perms::owner_all);
        write_file(dir / "tc/include/tc.h", "цел ф(пусто);\n");
        write_file(dir / "inc/tc.h", "цел ф(пусто);\n");
        write_file(dir / "main.c", "#include <tc.h>\nцел главная(пусто) { вернутъ 0; }\n");
    }

    // Runs the launcher with `before` its own options and `after` the
    // compiler's; the names of the files it translated.
    std::string translated(const strings& before, const strings& after, const std::string& user_dirs = "",
                           const std::string& cpath = "") {
        fs::remove_all(dir.path() / "keep");
        strings args = {"--def", pack_path("ru"), "--keep", "keep"};
        args.insert(args.end(), before.begin(), before.end());
        args.insert(args.end(), {compiler, "-c", "main.c", "-o", "main.o"});
        args.insert(args.end(), after.begin(), after.end());
        const auto result = run_launcher(dir, args, "C.UTF-8",
                                         {{"XDG_CACHE_HOME", dir / "cache"}, {"XLATSRC_USER_DIRS", user_dirs},
                                          {"CPATH", cpath}});
        EXPECT_EQ(result.status, 0) << result.output;
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "keep"))
            if (entry.is_regular_file()) names.insert(entry.path().filename().string());
        std::string list;
        for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
        return list;
    }
};

TEST(compiler_directories, the_compilers_own_headers_are_the_users_only_where_named_so) {
    toolchain tc;
    const struct {
        strings before, after;
        std::string user_dirs, cpath, translated;
    } cases[] = {
        // CPATH names the user's directories, which the compiler lists with
        // its own (first: the answer is kept from then on).
        {{}, {}, "", "inc", "main.c tc.h"},
        // Below the current directory, but the compiler's.
        {{}, {"-isystem", "tc/include"}, "", "", "main.c"},
        {{}, {"-Itc/include"}, "", "", "main.c"},
        // A directory that the user names is the user's, whoever lists it.
        {{"--user-dir", "tc/include"}, {"-isystem", "tc/include"}, "", "", "main.c tc.h"},
        {{}, {"-isystem", "tc/include"}, "tc/include", "", "main.c tc.h"},
        // The compiler's tc.h comes before -idirafter's, which is not read; -I's comes first.
        {{}, {"-idirafter", "inc"}, "", "", "main.c"},
        {{}, {"-Iinc"}, "", "", "main.c tc.h"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.before) line += arg + " ";
        for (const auto& arg : c.after) line += arg + " ";
        EXPECT_EQ(tc.translated(c.before, c.after, c.user_dirs, c.cpath), c.translated) << line << c.cpath;
    }
}

TEST(compiler_directories, the_compiler_is_asked_once_until_it_or_its_cache_changes) {
    toolchain tc;
    const auto asked = [&] { return read_file(tc.dir / "asked"); };
    tc.translated({}, {"-isystem", "tc/include"});
    tc.translated({}, {"-isystem", "tc/include"});
    EXPECT_EQ(asked(), "-xc -E -v -o /dev/null /dev/null\n");
    // A cache file cut short, or of another compiler, is asked again and rewritten.
    fs::path cache;
    for (const auto& entry : fs::directory_iterator(tc.dir.path() / "cache/xlatsrc")) cache = entry.path();
    const std::string kept = read_file(cache);
    write_file(cache, kept.substr(0, kept.size() - 4));
    EXPECT_EQ(tc.translated({}, {"-isystem", "tc/include"}), "main.c");
    EXPECT_EQ(read_file(cache), kept);
    // A compiler changed in place is asked again.
    std::ofstream(tc.compiler, std::ios::app) << "# rebuilt\n";
    EXPECT_EQ(tc.translated({}, {"-isystem", "tc/include"}), "main.c");
    EXPECT_EQ(asked(), "-xc -E -v -o /dev/null /dev/null\n-xc -E -v -o /dev/null /dev/null\n"
                       "-xc -E -v -o /dev/null /dev/null\n");
}

TEST(compiler_directories, reads_the_list_of_gcc_and_clang) {
    const std::string gcc =
        "ignoring nonexistent directory \"/usr/local/include/x86_64-linux-gnu\"\n"
        "#include \"...\" search starts here:\n"
        "#include <...> search starts here:\n"
        " /usr/lib/gcc/x86_64-linux-gnu/12/include\n"
        " /usr/include\r\n"
        "End of search list.\n"
        " /not/listed\n";
    EXPECT_EQ(listed_search_dirs(gcc), (strings{"/usr/lib/gcc/x86_64-linux-gnu/12/include", "/usr/include"}));
    const std::string clang =
        "#include <...> search starts here:\n"
        " /usr/lib/llvm-14/lib/clang/14.0.6/include\n"
        " /Library/Frameworks (framework directory)\n"
        "End of search list.\n";
    EXPECT_EQ(listed_search_dirs(clang), (strings{"/usr/lib/llvm-14/lib/clang/14.0.6/include", "/Library/Frameworks"}));
}

}  // namespace
}  // namespace xlatsrc::test
