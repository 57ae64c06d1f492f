// The pupils' own names that the packs' second reading found to be keys:
// with the keys changed, each is an ordinary name again, written through the
// pack's character rules, and the library names around it stay themselves.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"
#include "packs/packs.hpp"

namespace xlatsrc::test {
namespace {

struct name_case {
    const char* pack;
    const char* source;  // in UTF-8
    const char* output;  // its translation, with the supplied space
};

const name_case name_cases[] = {
    // a check function, no longer the assert macro
    {"de", "ganzzahl pr\xC3\xBC" "fen(ganzzahl x);", "int pruefen(int x); "},
    {"fr", "entier v\xC3\xA9rifier(entier x); entier petit;", "int verifier(int x); int petit; "},
    {"nl", "geheel controleer(geheel x);", "int controleer(int x); "},
    // the library's stack allocation, no longer malloc
    {"it", "#includi <alloca.h>\ncarattere *p = alloca(100);", "#include <alloca.h>\nchar *p = alloca(100); "},
    // two letters from printf, no longer exit
    {"kk", "\xD1\x88\xD1\x8B\xD2\x93\xD1\x83(\"x\");", "shyghuw(\"x\"); "},
    // English parts and "even"
    {"pt", "p.use_count(); l\xC3\xB3gico par(inteiro n);", "p.use_count(); bool par(int n); "},
    // "binary"
    {"tr", "metin ikili(tamsay\xC4\xB1 n);", "string ikili(int n); "},
    // "length"
    {"id", "int panjang = 3;", "int panjang = 3; "},
    // "input"
    {"ko", "\xEB\xAC\xB8\xEC\x9E\x90\xED\x98\x95 \xEC\x9E\x85\xEB\xA0\xA5[100];", "char \xEC\x9E\x85\xEB\xA0\xA5[100]; "},
    // "count"
    {"bn", "\xE0\xA6\xAA\xE0\xA7\x82\xE0\xA6\xB0\xE0\xA7\x8D\xE0\xA6\xA3\xE0\xA6\xB8\xE0\xA6\x82\xE0\xA6\x96\xE0\xA7\x8D\xE0\xA6\xAF\xE0\xA6\xBE \xE0\xA6\x97\xE0\xA6\xA3\xE0\xA6\xA8\xE0\xA6\xBE = 0;", "int \xE0\xA6\x97\xE0\xA6\xA3\xE0\xA6\xA8\xE0\xA6\xBE = 0; "},
};

TEST(pupil_names, are_no_keys_of_the_packs) {
    for (const name_case& c : name_cases) {
        temp_dir dir;
        write_file(dir / "in.c", c.source);
        const auto run = run_xlatsrc(dir, {"in.c", "out.c", pack_path(c.pack).string()});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(read_file(dir / "out.c"), c.output) << c.pack << ": " << c.source;
    }
}

}  // namespace
}  // namespace xlatsrc::test
