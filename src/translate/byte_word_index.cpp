#include "translate/byte_word_index.hpp"

#include <optional>

#include "text/decoder.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// The bytes that spell a key in the input encoding with characters of one
// byte (in UTF-8 of one or two); nothing for a key that no such word can
// equal, or that is longer than the index holds.
class key_bytes {
public:
    explicit key_bytes(const encoding& input) {
        if (input.kind == encoding_kind::utf8) return;
        byte_of_.assign(0x10000, none);
        for (unsigned byte = 1; byte < 0x100; ++byte) {
            const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
            if (unit == no_unit) continue;
            byte_of_[unit] = byte_of_[unit] == none ? static_cast<std::uint16_t>(byte) : several;
        }
    }

    // Whether some unit of `key` comes from more than one byte.
    bool ambiguous(std::u16string_view key) const {
        if (byte_of_.empty()) return false;
        for (const char16_t unit : key)
            if (byte_of_[unit] == several) return true;
        return false;
    }

    std::optional<std::string> operator()(std::u16string_view key) const {
        std::string bytes;
        for (const char16_t unit : key) {
            if (unit == 0 || is_surrogate(unit)) return std::nullopt;  // never in a word
            if (byte_of_.empty()) {
                if (unit < 0x80) {
                    bytes += static_cast<char>(unit);
                } else if (unit < 0x800) {
                    bytes += static_cast<char>(0xC0 | unit >> 6);
                    bytes += static_cast<char>(0x80 | (unit & 0x3F));
                } else {
                    return std::nullopt;  // a character of three bytes is decoded apart
                }
            } else {
                if (byte_of_[unit] >= 0x100) return std::nullopt;
                bytes += static_cast<char>(byte_of_[unit]);
            }
            if (bytes.size() > byte_word_index::max_bytes) return std::nullopt;
        }
        return bytes;
    }

private:
    static constexpr std::uint16_t none = 0x100, several = 0x101;
    std::vector<std::uint16_t> byte_of_;  // per unit: its byte, or none, or several; empty for UTF-8
};

}  // namespace

byte_word_index::byte_word_index(const rule_index& rules, const encoding& input) {
    for (std::size_t size = 0; size <= max_bytes; ++size) {
        std::array<unsigned char, max_bytes> bytes{};
        std::memset(bytes.data(), 0xFF, size);
        std::memcpy(masks_[size].data(), bytes.data(), max_bytes);
    }
    const key_bytes bytes_of(input);
    rules.for_each_key([&](std::u16string_view key_units) {
        if (key_units.empty()) return;
        if (bytes_of.ambiguous(key_units)) usable_ = false;
        const auto bytes = bytes_of(key_units);
        if (!bytes) return;
        std::array<unsigned char, max_bytes> padded{};
        std::memcpy(padded.data(), bytes->data(), bytes->size());
        entries_.push_back({key_of(padded.data(), bytes->size()), rules.find_word(key_units)});
    });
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
        const key& word = entries_[i].word;
        const std::uint64_t bit = filter_bit(word.parts[0], word.size);
        filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        const std::uint64_t hash = hash_of(word);
        // Keys are distinct (rule_index keeps the first rule of each), so each gets a slot.
        std::size_t at = hash & slot_mask_;
        while (slots_[at].tag != 0) at = (at + 1) & slot_mask_;
        slots_[at] = {static_cast<std::uint32_t>(hash >> 32) | 1, static_cast<std::uint32_t>(i)};
    }
}

const std::string* byte_word_index::find_key(const key& word) const {
    const std::uint64_t hash = hash_of(word);
    const auto tag = static_cast<std::uint32_t>(hash >> 32) | 1;
    for (std::size_t i = hash & slot_mask_;; i = (i + 1) & slot_mask_) {
        const slot s = slots_[i];
        if (s.tag == 0) return nullptr;
        if (s.tag == tag && entries_[s.entry].word == word) return entries_[s.entry].value;
    }
}

}  // namespace xlatsrc
