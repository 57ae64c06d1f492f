// What the fuzz targets share: cutting one fuzzer input into the parts a
// target needs, and the locales whose encodings the targets run under.
//
// An input is read from the front: single selector bytes first, then byte
// strings. A part is a two-byte little-endian length followed by that many
// bytes (fewer when the input ends sooner); the last string of a target is
// simply the rest of the input. A byte or part asked for after the end is
// 0 or empty, so every input, even the empty one, is a valid test case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <string_view>

#include "text/encoding.hpp"
#include "text/locale.hpp"
#include "text/narrow.hpp"

namespace xlatsrc::fuzz {

class fuzz_input {
public:
    fuzz_input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    std::string_view part() {
        const std::size_t low = byte();
        const std::size_t length = low | std::size_t{byte()} << 8;
        const std::string_view bytes = rest_.substr(0, length);
        rest_.remove_prefix(bytes.size());
        return bytes;
    }

    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Stops the run as a finding: libFuzzer keeps the input that caused it.
[[noreturn]] inline void finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) finding(what);
}

// One locale of each kind of encoding: "C", UTF-8, single-byte, and two
// double-byte ones: Shift JIS, whose trail bytes can be ASCII, and GBK,
// whose characters can look like two-byte UTF-8 ones.
struct fuzz_locale {
    const char* name;
    unsigned code_page;
};
inline constexpr fuzz_locale fuzz_locales[] = {
    {"C", 0}, {"C.UTF-8", 65001}, {"C.CP1251", 1251}, {"C.CP932", 932}, {"C.CP936", 936}};

// The locale a selector byte picks, as the environment's default; null when
// its code page is not built in (the target then has nothing to test).
inline const locale_environment* pick_environment(std::uint8_t selector) {
    static const std::map<unsigned, locale_environment> environments = [] {
        std::map<unsigned, locale_environment> all;
        for (const fuzz_locale& locale : fuzz_locales) {
            const encoding* enc = find_code_page(locale.code_page);
            if (enc == nullptr) continue;
            locale_environment environment{locale.name, 0};
            if (select_locale("", environment).enc != enc)
                finding("a locale of fuzz_input.hpp no longer selects its code page");
            all[locale.code_page] = std::move(environment);
        }
        return all;
    }();
    const auto it = environments.find(fuzz_locales[selector % std::size(fuzz_locales)].code_page);
    return it == environments.end() ? nullptr : &it->second;
}

// The encoder of `enc`, built once: code page encoders carry a 128 KiB table.
inline const narrow_encoder& encoder_for(const encoding& enc) {
    static std::map<const encoding*, narrow_encoder> encoders;
    return encoders.try_emplace(&enc, enc).first->second;
}

}  // namespace xlatsrc::fuzz
