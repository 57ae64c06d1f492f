#include "messages/message_catalogue.hpp"

#include <cstdint>

namespace xlatsrc {

namespace {

constexpr std::uint32_t mo_magic = 0x950412DE;

// Reads the file's 32-bit words in the byte order its magic gives.
class word_reader {
public:
    explicit word_reader(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::uint64_t offset, std::uint64_t size) const { return offset + size <= bytes_.size(); }
    std::uint32_t little(std::uint64_t offset) const {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | byte(offset + static_cast<unsigned>(i));
        return value;
    }
    std::uint32_t word(std::uint64_t offset) const {
        const std::uint32_t value = little(offset);
        return big_endian_ ? swapped(value) : value;
    }
    void set_big_endian(bool big) { big_endian_ = big; }

    static std::uint32_t swapped(std::uint32_t v) {
        return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
    }

private:
    std::uint32_t byte(std::uint64_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
    std::string_view bytes_;
    bool big_endian_ = false;
};

// The string of table entry `index` (its length and offset), or nothing
// where it does not lie in the file with its closing zero byte.
std::optional<std::string_view> entry_string(std::string_view bytes, const word_reader& reader,
                                             std::uint64_t table, std::uint64_t index) {
    const std::uint64_t entry = table + index * 8;
    if (!reader.has(entry, 8)) return std::nullopt;
    const std::uint64_t length = reader.word(entry), offset = reader.word(entry + 4);
    if (!reader.has(offset, length + 1) || bytes[offset + length] != '\0') return std::nullopt;
    return bytes.substr(offset, length);
}

// Whether the catalogue's header names UTF-8, or no character set at all.
bool is_utf8_header(std::string_view header) {
    std::string lowered(header);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const std::size_t at = lowered.find("charset=");
    if (at == std::string::npos) return true;
    const std::string_view name = std::string_view(lowered).substr(at + 8);
    return name.starts_with("utf-8") || name.starts_with("utf8");
}

}  // namespace

std::optional<message_catalogue> message_catalogue::parse(std::string_view bytes) {
    word_reader reader(bytes);
    if (!reader.has(0, 20)) return std::nullopt;
    const std::uint32_t magic = reader.little(0);
    if (magic != mo_magic && word_reader::swapped(magic) != mo_magic) return std::nullopt;
    reader.set_big_endian(magic != mo_magic);
    // Revisions 0 and 1 share the layout read here; a newer major revision may not.
    if (reader.word(4) >> 16 > 1) return std::nullopt;
    const std::uint64_t count = reader.word(8), originals = reader.word(12), translations = reader.word(16);
    if (!reader.has(originals, count * 8) || !reader.has(translations, count * 8)) return std::nullopt;
    message_catalogue catalogue;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto english = entry_string(bytes, reader, originals, i);
        const auto translated = entry_string(bytes, reader, translations, i);
        if (!english || !translated) return std::nullopt;
        if (english->empty()) {
            if (!is_utf8_header(*translated)) return std::nullopt;
            continue;
        }
        // A message with a context or plural forms holds a zero byte; ours have neither.
        if (english->find('\0') != std::string_view::npos || translated->empty()) continue;
        catalogue.translations_.emplace(*english, std::string(translated->substr(0, translated->find('\0'))));
    }
    return catalogue;
}

const std::string* message_catalogue::find(std::string_view english) const {
    const auto found = translations_.find(english);
    return found == translations_.end() ? nullptr : &found->second;
}

}  // namespace xlatsrc
