#include "translate/byte_word_index.hpp"

#include <memory>

#include "text/decoder.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// The bytes that spell a key in the input encoding with characters of one
// byte (in UTF-8 of one or two); none for a key that no such word can
// equal, or that is longer than the index holds.
class key_bytes {
public:
    struct spelling {
        std::array<unsigned char, byte_word_index::max_bytes> bytes{};  // zero after `size`
        std::size_t size = 0;
    };

    explicit key_bytes(const encoding& input) : utf8_(input.kind == encoding_kind::utf8) {
        if (utf8_) return;
        for (unsigned byte = 1; byte < 0x100; ++byte) {
            const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
            if (unit == no_unit) continue;
            auto& page = pages_[unit >> 8];
            if (!page) {
                page = std::make_unique<std::array<std::uint16_t, 256>>();
                page->fill(none);
            }
            std::uint16_t& entry = (*page)[unit & 0xFF];
            entry = entry == none ? static_cast<std::uint16_t>(byte) : several;
        }
    }

    // Whether some unit of `key` comes from more than one byte.
    bool ambiguous(std::u16string_view key) const {
        for (const char16_t unit : key)
            if (!utf8_ && byte_of(unit) == several) return true;
        return false;
    }

    bool spell(std::u16string_view key, spelling& out) const {
        out = {};
        for (const char16_t unit : key) {
            if (unit == 0 || is_surrogate(unit)) return false;  // never in a word
            unsigned char bytes[2];
            std::size_t count = 1;
            if (!utf8_) {
                const std::uint16_t byte = byte_of(unit);
                if (byte >= 0x100) return false;
                bytes[0] = static_cast<unsigned char>(byte);
            } else if (unit < 0x80) {
                bytes[0] = static_cast<unsigned char>(unit);
            } else if (unit < 0x800) {
                bytes[0] = static_cast<unsigned char>(0xC0 | unit >> 6);
                bytes[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
                count = 2;
            } else {
                return false;  // a character of three bytes is decoded apart
            }
            if (out.size + count > byte_word_index::max_bytes) return false;
            for (std::size_t i = 0; i < count; ++i) out.bytes[out.size++] = bytes[i];
        }
        return true;
    }

private:
    static constexpr std::uint16_t none = 0x100, several = 0x101;

    std::uint16_t byte_of(char16_t unit) const {
        const auto& page = pages_[unit >> 8];
        return page ? (*page)[unit & 0xFF] : none;
    }

    bool utf8_;
    // For single-byte codes, per unit: its byte, or none, or several; a page of 256 units where any is reached.
    std::array<std::unique_ptr<std::array<std::uint16_t, 256>>, 256> pages_;
};

}  // namespace

byte_word_index::byte_word_index(const rule_index& rules, const encoding& input) {
    const key_bytes bytes_of(input);
    entries_.reserve(rules.word_count());
    rules.for_each_word([&](std::u16string_view key_units, const std::string& value) {
        if (key_units.empty()) return;
        if (bytes_of.ambiguous(key_units)) usable_ = false;
        key_bytes::spelling spelled;
        if (!bytes_of.spell(key_units, spelled)) return;
        entries_.push_back({keys_.of(spelled.bytes.data(), spelled.size), static_cast<std::uint32_t>(values_.size()),
                            static_cast<std::uint32_t>(value.size())});
        values_ += value;
    });
    values_.append(padded_value_size, '\0');
    std::size_t filter_bits = std::size_t{1} << 16;
    while (filter_bits < 16 * entries_.size()) {
        filter_bits *= 2;
        --filter_shift_;
    }
    filter_.assign(filter_bits / 64, 0);
    std::size_t slots = 16;
    while (slots < 2 * entries_.size()) slots *= 2;
    slots_.assign(slots, slot{0, 0});
    slot_mask_ = slots - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::uint64_t hash = hash_of(entries_[i].word);
        const std::uint64_t bit = hash >> filter_shift_;
        filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        // Keys are distinct (rule_index keeps the first rule of each), so each gets a slot.
        std::size_t at = slot_of(hash) & slot_mask_;
        while (slots_[at].tag != 0) at = (at + 1) & slot_mask_;
        slots_[at] = {tag_of(hash), static_cast<std::uint32_t>(i)};
    }
}

std::string_view byte_word_index::find_key(const byte_key& word, std::uint64_t hash) const {
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t i = slot_of(hash) & slot_mask_;; i = (i + 1) & slot_mask_) {
        const slot s = slots_[i];
        if (s.tag == 0) return {};
        if (s.tag == tag && entries_[s.entry].word == word) {
            const entry& found = entries_[s.entry];
            return {values_.data() + found.value_offset, found.value_size};
        }
    }
}

}  // namespace xlatsrc
