#include "translate/word_filter.hpp"

#include <optional>

#include "text/decoder.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// The length of a key in the input encoding, spelled in characters of one
// byte (in UTF-8 also of two or three); nothing for a key that no word of
// such characters can equal.
class key_length {
public:
    explicit key_length(const encoding& input) : input_(&input) {
        if (input.kind != encoding_kind::single_byte && input.kind != encoding_kind::double_byte) return;
        produced_.assign(0x10000, false);
        for (unsigned byte = 1; byte < 0x100; ++byte)
            if (const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte)); unit != no_unit)
                produced_[unit] = true;
    }

    std::optional<std::size_t> operator()(std::u16string_view key) const {
        std::size_t bytes = 0;
        for (const char16_t unit : key) {
            if (unit == 0 || is_surrogate(unit)) return std::nullopt;  // never in a word
            switch (input_->kind) {
            case encoding_kind::utf8:
                bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
                break;
            case encoding_kind::c:
                if (unit >= 0x100) return std::nullopt;
                ++bytes;
                break;
            case encoding_kind::single_byte:
            case encoding_kind::double_byte:
                if (!produced_[unit]) return std::nullopt;
                ++bytes;
                break;
            }
        }
        return bytes;
    }

private:
    const encoding* input_;
    std::vector<bool> produced_;
};

}  // namespace

word_filter::word_filter(const rule_index& rules, const encoding& input) : bits_(0x10000 / 64, 0) {
    const key_length length_of(input);
    rules.for_each_key([&](std::u16string_view key) {
        if (key.empty()) return;
        if (const auto bytes = length_of(key)) {
            const unsigned bit = index(key.front(), key.back(), *bytes);
            bits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    });
}

}  // namespace xlatsrc
