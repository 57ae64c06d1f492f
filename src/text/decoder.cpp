/*
 * Turns bytes into UTF-16 units, one character or one block at a time. A step on a single
 * character reports done, unfinished or invalid. The block decoder builds on it: it holds the
 * bytes of an unfinished last character and completes them at the front of the next call. Blocks
 * must therefore arrive in input order, which also keeps the offsets counted from the start of the
 * input. A sequence that is no character is stored for the failure report.
 */
#include "text/decoder.hpp"

#include <algorithm>

#include "text/malformed_text.hpp"
#include "text/utf16.hpp"
#include "text/utf8.hpp"

namespace xlatsrc {

namespace {

using step = decode_step;

constexpr step unfinished{step::unfinished};
constexpr step invalid{step::invalid};

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
step decode_utf8(const unsigned char* p, const unsigned char* end, char16_t* out) {
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        *out = lead;
        return {step::done, 1, 1};
    }
    std::size_t length;
    unsigned char second_min = 0x80, second_max = 0xBF;
    // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only begin overlong forms of
    // ASCII.
    if (lead < 0xC2) return invalid;
    if (lead < 0xE0) {
        length = 2;
    } else if (lead < 0xF0) {
        length = 3;
        // After 0xE0 a lower second byte would be an overlong form of a value below 0x800; after
        // 0xED a higher one would encode a surrogate.
        if (lead == 0xE0) second_min = 0xA0;
        if (lead == 0xED) second_max = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        // The same for four bytes: below 0x90 the value would fit in three bytes, above 0x8F it
        // would pass U+10FFFF.
        if (lead == 0xF0) second_min = 0x90;
        if (lead == 0xF4) second_max = 0x8F;
    } else {
        return invalid;
    }
    const std::size_t available = static_cast<std::size_t>(end - p);
    // The bytes present are checked before the length, so ED A0 at the end of a block is invalid
    // at once, while E2 82 is unfinished.
    if (available >= 2 && (p[1] < second_min || p[1] > second_max)) return invalid;
    for (std::size_t i = 2; i < length && i < available; ++i)
        if (!is_continuation(p[i])) return invalid;
    if (available < length) return unfinished;

    // The shift leaves the lead's payload bits: masks 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4.
    // E2 82 AC goes 0x2, 0x82, 0x20AC.
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (p[i] & 0x3F);
    if (code_point < 0x10000) {
        *out = static_cast<char16_t>(code_point);
        return {step::done, length, 1};
    }
    out[0] = high_surrogate_of(code_point);
    out[1] = low_surrogate_of(code_point);
    return {step::done, length, 2};
}

step decode_code_page(const encoding& enc, const unsigned char* p, const unsigned char* end,
                      char16_t* out) {
    const unsigned char first = p[0];
    if (enc.kind == encoding_kind::c || first == 0) {
        *out = first;
        return {step::done, 1, 1};
    }
    // Lead bytes have to be caught before the single-byte lookup, where they hold no_unit and
    // would be rejected.
    if (enc.is_lead_byte(first)) {
        if (end - p < 2) return unfinished;
        // A zero trail byte completes no pair, whatever the row holds for it.
        const char16_t unit = p[1] == 0 ? no_unit : enc.lead_rows[first][p[1]];
        if (unit == no_unit) return invalid;
        *out = unit;
        return {step::done, 2, 1};
    }
    const char16_t unit = enc.single_units[first];
    if (unit == no_unit) return invalid;
    *out = unit;
    return {step::done, 1, 1};
}

// Decodes UTF-8 from p until the end or an unfinished last character,
// advancing p and out; false at a byte sequence that is no character.
bool decode_utf8_run(const unsigned char*& p_ref, const unsigned char* end, char16_t*& out_ref) {
    const unsigned char* p = p_ref;
    char16_t* out = out_ref;
    bool valid = true;
    while (p != end) {
        // Most of a source is ASCII and most of the rest two-byte characters,
        // mixed in no predictable order: both are decoded without a branch
        // that tells them apart.
        if (end - p >= 2) {
            const bool ascii = p[0] < 0x80;
            const bool pair = is_utf8_pair(p);
            if (ascii || pair) {
                *out++ = pair ? utf8_pair_unit(p) : char16_t{p[0]};
                p += 1 + pair;
                continue;
            }
        }
        const step s = decode_utf8(p, end, out);
        // In both cases p stays on the first byte of the character, so the caller can hold it or
        // report its offset.
        if (s.kind != step::done) {
            valid = s.kind == step::unfinished;
            break;
        }
        p += s.bytes;
        out += s.units;
    }
    p_ref = p;
    out_ref = out;
    return valid;
}

}  // namespace

decode_step decode_character(const encoding& enc, const unsigned char* p,
                             const unsigned char* end, char16_t* out) {
    return enc.kind == encoding_kind::utf8 ? decode_utf8(p, end, out)
                                           : decode_code_page(enc, p, end, out);
}

char16_t unit_of_single_byte(const encoding& enc, unsigned char byte) {
    char16_t units[2];
    // The range is one byte long, so a lead byte comes back unfinished and gives no_unit.
    const decode_step step = decode_character(enc, &byte, &byte + 1, units);
    return step.kind == decode_step::done ? units[0] : no_unit;
}

input_decoder::result input_decoder::decode(std::span<const unsigned char> bytes,
                                                 char16_t* out) {
    const unsigned char* p = bytes.data();
    const unsigned char* const end = p + bytes.size();
    char16_t* const out_start = out;
    const auto fail = [&](std::uint64_t offset, const unsigned char* from, const unsigned char* to) {
        failed_ = true;
        failed_at_ = offset;
        failed_bytes_.assign(reinterpret_cast<const char*>(from), malformed_length(*enc_, from, to));
        return result{static_cast<std::size_t>(out - out_start), false};
    };
    const auto offset_of = [&](const unsigned char* q) {
        return position_ + static_cast<std::uint64_t>(q - bytes.data());
    };

    // Complete the character that the previous block left unfinished.
    while (held_count_ != 0 && p != end) {
        // Bytes are added singly so that none of the next character is taken. Four places are
        // enough: a step is settled by the fourth byte in UTF-8 and by the second in a double-byte
        // page.
        held_[held_count_++] = *p++;
        const step s = decode_character(*enc_, held_.data(), held_.data() + held_count_, out);
        if (s.kind == step::invalid) return fail(held_from_, held_.data(), held_.data() + held_count_);
        if (s.kind == step::done) {
            out += s.units;
            held_count_ = 0;
        }
    }

    if (enc_->kind == encoding_kind::utf8) {
        if (!decode_utf8_run(p, end, out)) return fail(offset_of(p), p, end);
    } else if (enc_->kind == encoding_kind::c) {
        for (; p != end; ++p) *out++ = *p;
    } else if (enc_->kind == encoding_kind::single_byte) {
        // One table lookup per byte; the zero byte is the zero unit everywhere.
        const char16_t* const units = enc_->single_units;
        for (; p != end; ++p) {
            const char16_t unit = units[*p];
            if (unit == no_unit && *p != 0) return fail(offset_of(p), p, end);
            *out++ = *p == 0 ? u'\0' : unit;
        }
    } else {
        while (p != end) {
            const step s = decode_code_page(*enc_, p, end, out);
            if (s.kind == step::invalid) return fail(offset_of(p), p, end);
            if (s.kind == step::unfinished) break;
            p += s.bytes;
            ++out;
        }
    }
    // If the block ran out while the held character was being completed, p equals end, and the
    // held bytes and their offset stay as they are.
    if (p != end) {
        held_from_ = offset_of(p);
        held_count_ = static_cast<std::size_t>(end - p);
        std::copy(p, end, held_.begin());
    }
    // Held bytes count as consumed: with position_ 100, a block of 10 bytes ending in E2 82 sets
    // held_from_ to 108 and position_ to 110.
    position_ += bytes.size();
    return {static_cast<std::size_t>(out - out_start), true};
}

unreadable_text input_decoder::failure() const {
    if (failed_) return unreadable_text(failed_at_, failed_bytes_, false, *enc_);
    return unreadable_at(*enc_, held_from_, held_.data(), held_.data() + held_count_, true);
}

std::u16string decode_leniently(const encoding& enc, std::string_view bytes) {
    std::u16string units;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    char16_t out[2];
    while (p < end) {
        const decode_step step = decode_character(enc, p, end, out);
        if (step.kind != decode_step::done) {
            units += u'?';
            ++p;
            continue;
        }
        units.append(out, step.units);
        p += step.bytes;
    }
    return units;
}

}  // namespace xlatsrc
