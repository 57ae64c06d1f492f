// Every code page table against an independent converter: ICU's, or, for the
// one page that ICU's standard data lacks, the C library's iconv. Every byte
// and every pair after a lead byte must decode, and every unit encode, as the
// reference does, apart from the deliberate differences listed below.
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#if XLATSRC_HAVE_ICONV
#include <iconv.h>
#endif

#include "text/code_page_tables.hpp"
#include "text/decoder.hpp"
#include "support/table_comparison.hpp"
#include "text/narrow.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {
namespace {

using test::byte_string;
using test::decoded_outcome;
using test::hex_bytes;
using test::hex_units;
using test::mismatch_log;
using test::position_name;

// What a byte sequence decodes to, or what a unit encodes to, written so that
// a mismatch reads well: "U+0411", "U+0041 U+0042", "lead", "invalid";
// "E9", "82A0", "none".
using outcome = std::string;

// The tests compare outcomes as plain strings, so an implementation must spell them just as
// decoded_outcome() and our_encoding() do. One object serves many calls, and each call must stand
// alone, with no state left from the sequence before.
class reference_converter {
public:
    // The fixture holds converters through this base, so deleting one must reach the derived
    // destructor that closes its handle.
    virtual ~reference_converter() = default;
    virtual outcome decode(const std::string& bytes) = 0;
    virtual outcome encode(char16_t unit) = 0;
};

class icu_converter final : public reference_converter {
public:
    // A failed open records a test failure but throws nothing, so the object exists with a null
    // converter_. Callers must check ok() before they decode or encode.
    explicit icu_converter(const char* name) {
        UErrorCode error = U_ZERO_ERROR;
        converter_ = ucnv_open(name, &error);
        if (U_FAILURE(error)) {
            ADD_FAILURE() << "ICU has no converter " << name << ": " << u_errorName(error);
            converter_ = nullptr;
            return;
        }
        // By default ICU replaces what it can't convert with a substitution character and reports
        // success, which would look like a real mapping. The STOP callbacks turn such input into
        // an error that decode() and encode() can see.
        ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &error);
        ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &error);
        // Without this, a unit that the page has only a one-way approximation for would encode as
        // that approximation instead of giving "none".
        ucnv_setFallback(converter_, false);
    }
    ~icu_converter() override {
        if (converter_ != nullptr) ucnv_close(converter_);
    }
    // Each object closes its own handle, so a copy would close the same converter twice.
    icu_converter(const icu_converter&) = delete;
    icu_converter& operator=(const icu_converter&) = delete;

    bool ok() const { return converter_ != nullptr; }

    // The reset drops whatever an earlier failed or truncated sequence left in the converter.
    // Passing true for flush marks the end of the input, so a lone lead byte is reported as
    // truncated and not held back for a next call: in 932, 82 gives "lead" and 82 A0 gives
    // "U+3042".
    outcome decode(const std::string& bytes) override {
        ucnv_resetToUnicode(converter_);
        UChar units[8];
        UChar* target = units;
        const char* source = bytes.data();
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(converter_, &target, units + 8, &source, source + bytes.size(), nullptr,
                       true, &error);
        // Truncation is an error code as well, so it has to be tested before U_FAILURE, or every
        // lead byte would come out as "invalid" and positions() would miss those that only ICU
        // knows.
        if (error == U_TRUNCATED_CHAR_FOUND) return "lead";
        if (U_FAILURE(error)) return "invalid";
        return hex_units(reinterpret_cast<const char16_t*>(units),
                         static_cast<std::size_t>(target - units));
    }

    // A call may succeed and still write no bytes, which yields an empty outcome and not "none".
    // The encoding test relies on that difference to recognise the ignorable characters that ICU
    // drops.
    outcome encode(char16_t unit) override {
        ucnv_resetFromUnicode(converter_);
        const UChar units[1] = {unit};
        const UChar* source = units;
        char bytes[8];
        char* target = bytes;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_fromUnicode(converter_, &target, bytes + 8, &source, units + 1, nullptr, true,
                         &error);
        if (U_FAILURE(error)) return "none";
        return hex_bytes(std::string_view(bytes, static_cast<std::size_t>(target - bytes)));
    }

private:
    UConverter* converter_;
};

#if XLATSRC_HAVE_ICONV
// An iconv descriptor converts in one direction only, hence the pair. UTF-16LE names its byte
// order, so no byte order mark gets into the converted output or is expected in the input.
class iconv_converter final : public reference_converter {
public:
    explicit iconv_converter(const char* name)
        : to_units_(iconv_open("UTF-16LE", name)), to_bytes_(iconv_open(name, "UTF-16LE")) {}
    ~iconv_converter() override {
        // iconv_open reports failure as -1, not null, and one direction may have opened where the
        // other failed, so each descriptor is tested by itself.
        if (to_units_ != invalid()) iconv_close(to_units_);
        if (to_bytes_ != invalid()) iconv_close(to_bytes_);
    }
    iconv_converter(const iconv_converter&) = delete;
    iconv_converter& operator=(const iconv_converter&) = delete;

    bool ok() const { return to_units_ != invalid() && to_bytes_ != invalid(); }

    // An incomplete sequence fails like any other and comes out as "invalid", never as "lead".
    // That is enough for the single-byte page that uses this converter, but a double-byte page
    // would need the two told apart.
    outcome decode(const std::string& bytes) override {
        const auto converted = run(to_units_, bytes);
        if (!converted) return "invalid";
        // Eight units are enough because run() returns at most 16 bytes. Each unit is put together
        // low byte first: 18 02 becomes U+0218.
        char16_t units[8];
        for (std::size_t i = 0; i * 2 < converted->size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>((*converted)[2 * i]) |
                                             static_cast<unsigned char>((*converted)[2 * i + 1])
                                                 << 8);
        return hex_units(units, converted->size() / 2);
    }

    outcome encode(char16_t unit) override {
        // The low byte goes first, as UTF-16LE has it: U+0218 is passed as 18 02.
        const auto converted =
            run(to_bytes_, {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)});
        return converted ? hex_bytes(*converted) : "none";
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

    // The converted bytes, or nothing when the input is no whole character.
    static std::optional<std::string> run(iconv_t cd, std::string in) {
        // A call with null buffers puts the descriptor back into its initial state, so an earlier
        // failure can't affect this conversion.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* source = in.data();
        std::size_t source_left = in.size();
        char* target = out;
        std::size_t target_left = sizeof out;
        // The value -1 covers bad input, input that ends too early and a full output buffer alike.
        // After success, target points just past the last byte written, which gives the length.
        if (iconv(cd, &source, &source_left, &target, &target_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        return std::string(out, target);
    }

    iconv_t to_units_;
    iconv_t to_bytes_;
};
#endif

// What our encoder gives, in the terms of the comparison.
outcome our_encoding(const narrow_encoder& encoder, char16_t unit) {
    std::string bytes;
    encoder.append_unit(unit, bytes);
    char name[10];
    return bytes == std::string_view(name, write_universal_name(unit, name)) ? "none" : hex_bytes(bytes);
}

// The code pages, each with its reference converter: ICU's own name for the
// converter that matches Windows' table (the "windows-N" alias, where ICU has
// one, resolves to the same converter), or "iconv:" and the C library's name.
struct page_case {
    unsigned code_page;
    const char* reference;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the page and its
// reference for a failing case, instead of the raw bytes of the struct.
void PrintTo(const page_case& c, std::ostream* out) { *out << c.code_page << " " << c.reference; }

// Keep the rows in ascending order without duplicates: every_page copies their order, and the list
// test at the end compares it element by element with table_code_pages().
constexpr page_case page_cases[] = {
    {437, "ibm-437_P100-1995"},
    {720, "ibm-720_P100-1997"},
    {737, "ibm-737_P100-1997"},
    {775, "ibm-775_P100-1996"},
    {850, "ibm-850_P100-1995"},
    {852, "ibm-852_P100-1995"},
    {855, "ibm-855_P100-1995"},
    {857, "ibm-857_P100-1995"},
    {858, "ibm-858_P100-1997"},
    {860, "ibm-860_P100-1995"},
    {861, "ibm-861_P100-1995"},
    {862, "ibm-862_P100-1995"},
    {863, "ibm-863_P100-1995"},
    {864, "ibm-864_X110-1999"},
    {865, "ibm-865_P100-1995"},
    {866, "ibm-866_P100-1995"},
    {869, "ibm-869_P100-1995"},
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1250, "ibm-5346_P100-1998"},
    {1251, "ibm-5347_P100-1998"},
    {1252, "ibm-5348_P100-1997"},
    {1253, "ibm-5349_P100-1998"},
    {1254, "ibm-5350_P100-1998"},
    {1255, "ibm-9447_P100-2002"},
    {1256, "ibm-9448_X100-2005"},
    {1257, "ibm-9449_P100-2002"},
    {1258, "ibm-5354_P100-1998"},
    {10000, "macos-0_2-10.2"},
    {10007, "macos-7_3-10.2"},
    {20866, "ibm-878_P100-1996"},
    {21866, "ibm-1168_P100-2002"},
    {28591, "ISO-8859-1"},
    {28592, "ibm-912_P100-1995"},
    {28593, "ibm-913_P100-2000"},
    {28594, "ibm-914_P100-1995"},
    {28595, "ibm-915_P100-1995"},
    {28596, "ibm-1089_P100-1995"},
    {28597, "ibm-9005_X110-2007"},
    {28598, "ibm-5012_P100-1999"},
    {28599, "ibm-920_P100-1995"},
    {28600, "iso-8859_10-1998"},
    {28601, "iso-8859_11-2001"},
    {28603, "ibm-921_P100-1995"},
    {28604, "iso-8859_14-1998"},
    {28605, "ibm-923_P100-1998"},
    // ICU's standard data has no ISO 8859-16 converter.
    {28606, "iconv:ISO-8859-16"},
};

// Where our tables deliberately differ from the reference: Windows' own
// tables decide, and the reference converters follow IBM's or the published
// mapping files. A byte or pair listed under `bytes` may decode differently;
// the units that it decodes to on either side may then encode differently
// too. Units listed under `units` may encode differently.
struct known_difference {
    std::vector<unsigned> code_pages;
    // The kind decides what the numbers in ranges mean, and how much is excused. For
    // unmapped_ignorables a listed unit is excused only if our side gives "none", the reference
    // gives nothing and ICU calls the character default-ignorable.
    enum { bytes, units, unmapped_ignorables } kind;
    // Both ends belong to the range, so one value is written twice, as in {0xE6, 0xE6}. As bytes,
    // a value below 0x100 is a single byte and a larger one a pair.
    std::vector<std::pair<unsigned, unsigned>> ranges;  // single bytes, lead << 8 | trail, or units
    const char* reason;
};

// 932 is among them because its reference, ibm-943, is an IBM table too and moves the same three
// controls.
const std::vector<unsigned> ibm_pc_pages = {437, 720, 737, 775, 850, 852, 855, 857, 858, 860,
                                            861, 862, 863, 864, 865, 866, 869, 932};
// This must be defined before known_differences, which copies it: objects in one source file are
// initialised in the order of their definitions, and an earlier copy would be empty.
const std::vector<unsigned> every_page = [] {
    std::vector<unsigned> pages;
    for (const page_case& c : page_cases) pages.push_back(c.code_page);
    return pages;
}();

// Windows' tables hold private use placeholders for bytes they leave
// undefined, and ICU's copies of the tables take them as characters; but
// MultiByteToWideChar reports them as no character, and so do we.
const char* const placeholders =
    "private use placeholders of Windows for undefined bytes (10000: the Apple logo), "
    "which MultiByteToWideChar reports as no character";

// A page may appear in several entries, and one match is enough: 932 has its controls, byte 80 and
// unit F86F listed separately. Keep the byte ranges tight, since
// every_listed_byte_difference_is_real fails for a listed byte on which both sides agree.
const known_difference known_differences[] = {
    {ibm_pc_pages, known_difference::bytes, {{0x1A, 0x1A}, {0x1C, 0x1C}, {0x7F, 0x7F}},
     "IBM's tables for the PC code pages rotate the controls 1A, 1C and 7F; "
     "Windows maps them to themselves"},
    {{437, 860, 861, 862, 863, 865}, known_difference::bytes, {{0xE6, 0xE6}},
     "Windows decodes E6 as MICRO SIGN, IBM as GREEK SMALL LETTER MU"},
    {{720}, known_difference::bytes, {{0x80, 0x81}, {0x84, 0x84}, {0x86, 0x86}, {0x8D, 0x90}},
     "unassigned in IBM's 720; Windows maps them to the C1 controls of the same value"},
    {{852}, known_difference::bytes, {{0xAA, 0xAA}},
     "Windows' 852 has NOT SIGN at AA, which IBM's leaves unassigned"},
    {{864}, known_difference::bytes, {{0x9B, 0x9C}, {0x9F, 0x9F}, {0xD7, 0xD8}, {0xF1, 0xF1}},
     "Microsoft's 864 maps 9B, 9C and 9F to the C1 controls of the same value, which IBM's "
     "leaves unassigned, and has other presentation forms at D7, D8 and F1 than IBM's"},
    {{869}, known_difference::bytes, {{0x80, 0x85}, {0x87, 0x87}, {0x88, 0x88}, {0x93, 0x94}, {0xEF, 0xEF}},
     "Microsoft's 869 maps the bytes IBM's leaves unassigned from 80 to 94 to the C1 controls "
     "of the same value, and has MIDDLE DOT at 88 and GREEK TONOS at EF, IBM's GREEK ANO "
     "TELEIA and ACUTE ACCENT"},
    {{874}, known_difference::bytes, {{0xDB, 0xDE}, {0xFC, 0xFF}}, placeholders},
    {{936, 949, 950}, known_difference::bytes, {{0xFF, 0xFF}}, placeholders},
    {{10000}, known_difference::bytes, {{0xF0, 0xF0}}, placeholders},
    {{932}, known_difference::bytes, {{0x80, 0x80}},
     "Windows decodes this single byte as U+0080; ICU rejects it"},
    {{932}, known_difference::units, {{0xF86F, 0xF86F}},
     "ICU encodes this private use unit through a fallback that it applies even with "
     "fallbacks off; Windows' 932 has no such mapping"},
    {{1253}, known_difference::bytes, {{0xAA, 0xAA}},
     "Windows leaves AA undefined; IBM's table has FEMININE ORDINAL INDICATOR there"},
    {{1255}, known_difference::bytes, {{0xCA, 0xCA}},
     "Windows has HEBREW POINT HOLAM HASER FOR VAV at CA, which IBM's table leaves undefined"},
    {{10000}, known_difference::bytes, {{0xBD, 0xBD}},
     "Windows' 10000 has OHM SIGN at BD, where later Mac OS Roman has GREEK CAPITAL LETTER OMEGA"},
    {{10007}, known_difference::bytes, {{0xA2, 0xA2}, {0xB6, 0xB6}, {0xFF, 0xFF}},
     "Windows' 10007 is Mac Cyrillic before the Ukrainian letters and the euro sign replaced "
     "CENT SIGN, PARTIAL DIFFERENTIAL and CURRENCY SIGN"},
    {{28597}, known_difference::bytes, {{0xA1, 0xA2}, {0xA4, 0xA5}, {0xAA, 0xAA}},
     "Windows' 28597 is ISO 8859-7 of 1987: modifier letters for the quotation marks at A1 and "
     "A2, and none of the euro sign, the drachma sign and the ypogegrammeni that 2003 added"},
    {{28598}, known_difference::bytes, {{0xAF, 0xAF}, {0xFD, 0xFE}},
     "Windows' 28598 has OVERLINE at AF, where ISO 8859-8 of 1999 has MACRON, and not the two "
     "direction marks added then"},
    {{21866}, known_difference::bytes, {{0xAE, 0xAE}, {0xBE, 0xBE}},
     "Windows' 21866 has the Belarusian short u (U+045E, U+040E) where KOI8-U as IBM has it "
     "puts two box-drawing characters"},
    {every_page, known_difference::unmapped_ignorables, {{0x0000, 0xFFFF}},
     "ICU writes nothing for a default-ignorable code point that a page lacks instead of "
     "reporting it; we write its universal character name"},
};

// The kind isn't looked at here, so callers must test it first. The same number can mean two
// things: F86F is a private use unit in the entry for 932, but as bytes it would be the pair F8
// 6F.
bool listed(const known_difference& d, unsigned code_page, unsigned position) {
    return std::find(d.code_pages.begin(), d.code_pages.end(), code_page) != d.code_pages.end() &&
           std::any_of(d.ranges.begin(), d.ranges.end(), [&](const auto& range) {
               return position >= range.first && position <= range.second;
           });
}

bool listed_bytes(unsigned code_page, unsigned position) {
    return std::any_of(std::begin(known_differences), std::end(known_differences),
                       [&](const known_difference& d) {
                           // Without the test of the kind, the last entry, which spans 0000 to
                           // FFFF on every page, would excuse every byte and pair.
                           return d.kind == known_difference::bytes &&
                                  listed(d, code_page, position);
                       });
}

// The units that an outcome such as "U+00B5" names.
void add_units(const outcome& o, std::set<unsigned>& units) {
    // Outcomes without "U+", such as "lead" and "invalid", add nothing. "U+0041 U+0042" adds 0x41
    // and 0x42, the search resuming after each prefix found.
    for (std::size_t at = o.find("U+"); at != std::string::npos; at = o.find("U+", at + 2))
        units.insert(static_cast<unsigned>(std::stoul(o.substr(at + 2, 4), nullptr, 16)));
}

class code_page_test : public testing::TestWithParam<page_case> {
protected:
    // A skip or a fatal failure here keeps GoogleTest from running the test body, so the tests use
    // reference_ and enc_ without checking them for null.
    void SetUp() override {
        const std::string reference = GetParam().reference;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The six characters of "iconv:" are then skipped, leaving "ISO-8859-16".
        if (reference.rfind("iconv:", 0) == 0) {
#if XLATSRC_HAVE_ICONV
            auto converter = std::make_unique<iconv_converter>(reference.c_str() + 6);
            // A C library may lack this converter, so its absence skips the page, whereas a
            // missing ICU converter fails the test. The check comes before the move because ok()
            // isn't part of the base class.
            if (!converter->ok()) GTEST_SKIP() << "iconv has no " << reference;
            reference_ = std::move(converter);
#else
            GTEST_SKIP() << "built without iconv";
#endif
        } else {
            auto converter = std::make_unique<icu_converter>(reference.c_str());
            ASSERT_TRUE(converter->ok());
            reference_ = std::move(converter);
        }
        enc_ = find_code_page(GetParam().code_page);
        ASSERT_NE(enc_, nullptr);
    }

    // The byte sequences to compare: every single byte, and every pair after
    // a byte that leads on either side.
    std::vector<unsigned> positions() {
        std::vector<unsigned> result;
        for (unsigned byte = 0; byte < 0x100; ++byte) {
            result.push_back(byte);
            const std::string single = byte_string(byte);
            // Asking both sides matters: a lead byte known to only one of them would otherwise
            // show up as a single mismatch, with its 256 pairs left uncompared. In 932, byte 82
            // adds 82 itself and then 8200 to 82FF.
            if (decoded_outcome(*enc_, single) == "lead" || reference_->decode(single) == "lead")
                for (unsigned trail = 0; trail < 0x100; ++trail) result.push_back(byte << 8 | trail);
        }
        return result;
    }

    std::unique_ptr<reference_converter> reference_;
    // Not owned: the fixture only borrows what find_code_page() returns.
    const encoding* enc_ = nullptr;
};

TEST_P(code_page_test, decodes_every_byte_and_pair_as_the_reference) {
    // Mismatches are gathered and reported together, so one run shows the whole extent of a wrong
    // table and not just its first bad byte.
    mismatch_log log("reference");
    for (const unsigned position : positions()) {
        const std::string bytes = byte_string(position);
        const outcome ours = decoded_outcome(*enc_, bytes), reference = reference_->decode(bytes);
        if (ours != reference && !listed_bytes(GetParam().code_page, position))
            log.add(position_name(position), ours, reference);
    }
    EXPECT_TRUE(log.empty()) << log.report();
}

TEST_P(code_page_test, encodes_every_unit_as_the_reference) {
    const unsigned code_page = GetParam().code_page;
    // The units of the bytes that deliberately decode otherwise.
    std::set<unsigned> excused;
    // Both readings of a listed byte are excused, since either unit may encode differently. Byte
    // E6 of 437 is U+00B5 for us and U+03BC for the reference, so both units go into the set. All
    // 65536 positions are tried, so listed pairs would count as well as single bytes.
    for (unsigned position = 0; position < 0x10000; ++position)
        if (listed_bytes(code_page, position)) {
            add_units(decoded_outcome(*enc_, byte_string(position)), excused);
            add_units(reference_->decode(byte_string(position)), excused);
        }
    const narrow_encoder encoder(*enc_);
    mismatch_log log("reference");
    for (unsigned u = 1; u < 0x10000; ++u) {
        const char16_t unit = static_cast<char16_t>(u);
        // A lone surrogate is half a character and has no encoding of its own to compare.
        if (is_surrogate(unit) || u == no_unit) continue;
        const outcome ours = our_encoding(encoder, unit), reference = reference_->encode(unit);
        if (ours == reference || excused.count(u) != 0) continue;
        const bool is_listed = std::any_of(
            std::begin(known_differences), std::end(known_differences),
            [&](const known_difference& d) {
                // An entry of kind units excuses whatever the two sides give, while the ignorables
                // must meet every condition below. U+200B in 437 does: we give "none", ICU
                // succeeds with no bytes. Had we written a byte for it, the mismatch would be
                // logged.
                if (d.kind == known_difference::units) return listed(d, code_page, u);
                return d.kind == known_difference::unmapped_ignorables &&
                       listed(d, code_page, u) && ours == "none" && reference.empty() &&
                       u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
            });
        if (!is_listed) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", u);
            log.add(name, ours, reference.empty() ? "nothing" : reference);
        }
    }
    EXPECT_TRUE(log.empty()) << log.report();
}

// A listed difference that no longer differs hides nothing, but it is stale
// and would excuse a later fault.
TEST_P(code_page_test, every_listed_byte_difference_is_real) {
    // The walk covers every possible position and not just positions(), so a listed pair is
    // checked even if its first byte leads on neither side. Entries of the other two kinds aren't
    // checked here.
    for (unsigned position = 0; position < 0x10000; ++position)
        if (listed_bytes(GetParam().code_page, position)) {
            const std::string bytes = byte_string(position);
            EXPECT_NE(decoded_outcome(*enc_, bytes), reference_->decode(bytes))
                << position_name(position);
        }
}

// GoogleTest wants parameter names that are unique and free of hyphens, which rules out the
// reference names. The number serves, as each page has one row.
std::string page_name(const testing::TestParamInfo<page_case>& info) {
    return "cp" + std::to_string(info.param.code_page);
}

// Here every_page is only the prefix of the test names, as in every_page/code_page_test, and has
// nothing to do with the vector; the cases come from page_cases.
INSTANTIATE_TEST_SUITE_P(every_page, code_page_test, testing::ValuesIn(page_cases), page_name);

// Comparing whole sequences catches a page that is missing, extra or out of place. A page added to
// table_code_pages() therefore fails here until page_cases names a reference for it.
TEST(code_page_list, holds_exactly_the_tested_pages_in_ascending_order) {
    std::vector<unsigned> tabled;
    for (const encoding& enc : table_code_pages()) tabled.push_back(enc.code_page);
    EXPECT_EQ(tabled, every_page);
}

}  // namespace
}  // namespace xlatsrc
