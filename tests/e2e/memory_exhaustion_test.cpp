// Memory running out is reported in the system's words, with status 1 and
// the old output untouched: the definition file's own message where loading
// it exhausts memory, "Not enough memory" elsewhere. The runs are held to a
// small address space (RLIMIT_AS); the sanitizers need far more than that
// for their own bookkeeping, so the tests skip under them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/xlatsrc_run.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define XLATSRC_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XLATSRC_UNDER_SANITIZER 1
#endif
#endif

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

const std::string old_output = "output of an earlier run\n";

// Runs xlatsrc with `args` in `dir` with at most `kibibytes` of address space.
process_result run_limited(const temp_dir& dir, const std::vector<std::string>& args, unsigned kibibytes) {
    std::string command = "ulimit -v " + std::to_string(kibibytes) + " && exec \"$0\"";
    for (std::size_t i = 1; i <= args.size(); ++i) command += " \"$" + std::to_string(i) + "\"";
    std::vector<std::string> argv = {"/bin/sh", "-c", command, xlatsrc_binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, xlatsrc_options(dir));
}

struct exhaustion_case {
    const char* name;
    const char* definition;  // in the test's directory, or an absolute path
    std::size_t word_bytes;  // the input: one word of this many letters
    const char* message;
};

TEST(memory_exhaustion, is_reported_in_the_systems_words) {
#ifdef XLATSRC_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizers do not run in a small address space";
#endif
    const exhaustion_case cases[] = {
        {"a definition file without end", "/dev/zero", 1, "Cannot read file."},
        {"a word longer than memory holds", "defs.def", std::size_t{96} << 20, "Not enough memory"},
    };
    for (const exhaustion_case& c : cases) {
        temp_dir dir;
        write_file(dir / "defs.def", definition_text("", {{"цел", "int"}}));
        write_file(dir / "in.c", std::string(c.word_bytes, 'a'));
        write_file(dir / "out.c", old_output);
        fs::last_write_time(dir / "out.c", fs::file_time_type::clock::now() - std::chrono::hours(1));
        const std::string definition = c.definition[0] == '/' ? c.definition : dir / c.definition;
        const auto result = run_limited(dir, {"in.c", "out.c", definition}, 128 << 10);
        EXPECT_EQ(result.output, banner + "Processing: in.c\n" + c.message + "\n") << c.name;
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(read_file(dir / "out.c"), old_output) << c.name;
        EXPECT_EQ(list_directory(dir.path()), "defs.def in.c out.c") << c.name;
    }
}

}  // namespace
}  // namespace xlatsrc::test
