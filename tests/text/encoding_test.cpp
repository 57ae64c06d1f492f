/*
 * Checks which encoding a charset name leads to and which bytes the code pages treat as lead
 * bytes. Names go through find_charset and are compared by code page number, with 0 in the case
 * list standing for a null result; the alias table is checked against find_code_page, so that no
 * alias points at a missing page. For lead bytes, one helper asks an encoding about each byte
 * value and another builds the expected range, both in ascending order so that the vectors compare
 * directly.
 */
#include "text/encoding.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "text/code_page_tables.hpp"

namespace xlatsrc {
namespace {

struct charset_case {
    const char* name;
    unsigned code_page;  // 0: the name denotes no encoding we have
};

// Charset names as they stand after the dot of a locale name.
const charset_case charset_cases[] = {
    {"KOI8-R", 20866},      {"koi8r", 20866},          {"KOI8-U", 21866},
    {"ISO-8859-5", 28595},  {"ISO8859-5", 28595},      {"ISO_8859-5", 28595},
    {"iso88595", 28595},    {"ISO-8859-15", 28605},    {"iso885915", 28605},
    {"SJIS", 932},          {"Shift_JIS", 932},        {"GBK", 936},
    {"GB2312", 936},        {"gb2312", 936},           {"BIG5", 950},
    {"Big5", 950},          {"EUC-KR", 949},           {"euckr", 949},
    {"CP936", 936},         {"macintosh", 10000},      {"x-mac-cyrillic", 10007},
    {"TIS-620", 874},       {"windows-1251", 1251},    {"CP1251", 1251},
    {"IBM866", 866},        {"1251", 1251},            {"UTF-8", 65001},
    {"utf8", 65001},        {"EUC-JP", 0},             {"GB18030", 0},
    {"UTF-16", 0},          {"ISO-8859-12", 0},        {"KOI8", 0},
    {"0", 0},               {"", 0},
};

// Case and separators do not matter in the names listed: "KOI8-R" and "koi8r" both give 20866. A
// name that is merely close, such as "KOI8" or "ISO-8859-12", must give null.
TEST(find_charset, resolves_the_names_of_locale_names) {
    for (const charset_case& c : charset_cases) {
        const encoding* enc = find_charset(c.name);
        // Null is dealt with before the code page is read, so a name that does not resolve is
        // reported and the loop goes on.
        if (c.code_page == 0)
            EXPECT_EQ(enc, nullptr) << c.name;
        else if (enc == nullptr)
            ADD_FAILURE() << c.name << " does not resolve";
        else
            EXPECT_EQ(enc->code_page, c.code_page) << c.name;
    }
}

TEST(find_charset, every_alias_names_a_code_page_we_have) {
    for (const charset_alias& alias : charset_aliases())
        EXPECT_NE(find_code_page(alias.code_page), nullptr) << alias.name;
}

std::vector<unsigned> lead_bytes(const encoding& enc) {
    std::vector<unsigned> leads;
    // The counter is wider than a byte, since an unsigned char would wrap from FF to 0 and never
    // reach the limit.
    for (unsigned byte = 0; byte < 0x100; ++byte)
        if (enc.is_lead_byte(static_cast<unsigned char>(byte))) leads.push_back(byte);
    return leads;
}

// Both ends are included.
std::vector<unsigned> byte_range(unsigned first, unsigned last) {
    std::vector<unsigned> bytes;
    for (unsigned byte = first; byte <= last; ++byte) bytes.push_back(byte);
    return bytes;
}

// The lead bytes are Windows' ranges, whether or not a lead byte leads any
// character: a lead byte always takes the byte after it.
TEST(code_pages, have_the_lead_bytes_of_windows) {
    // Code page 932 has two lead ranges with A0 to DF between them; the second is appended after
    // the first to keep the ascending order of lead_bytes.
    std::vector<unsigned> sjis = byte_range(0x81, 0x9F);
    for (unsigned byte : byte_range(0xE0, 0xFC)) sjis.push_back(byte);
    EXPECT_EQ(lead_bytes(*find_code_page(932)), sjis);
    for (unsigned page : {936, 949, 950})
        EXPECT_EQ(lead_bytes(*find_code_page(page)), byte_range(0x81, 0xFE)) << page;
    for (const encoding& enc : table_code_pages()) {
        if (enc.kind == encoding_kind::single_byte) {
            EXPECT_TRUE(lead_bytes(enc).empty()) << enc.code_page;
        }
    }
}

}  // namespace
}  // namespace xlatsrc
