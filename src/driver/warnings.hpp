// Warnings of runs that would otherwise succeed silently with a wrong
// result: the input, or the locale it is read in, is not what it seems.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "driver/run.hpp"
#include "text/byte_io.hpp"
#include "text/encoding.hpp"
#include "text/locale.hpp"

namespace xlatsrc {

// Passes reads on, noting where the first byte above 0x7F is: the "C" locale
// takes such bytes for no letter, so the words that hold them stay as they are.
class high_byte_watch final : public byte_source {
public:
    explicit high_byte_watch(byte_source& inner) : inner_(&inner) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        const auto count = inner_->read(buffer);
        if (count && !found_) look_at(buffer.first(*count));
        return count;
    }
    bool found() const { return found_; }
    std::uint64_t line() const { return line_; }
    std::uint64_t column() const { return column_; }
    unsigned char byte() const { return byte_; }

private:
    void look_at(std::span<const unsigned char> bytes) {
        for (const unsigned char b : bytes) {
            if (b >= 0x80) {
                found_ = true;
                byte_ = b;
                return;
            }
            if (b == '\n' || (b == '\r')) {
                if (!(b == '\n' && after_cr_)) ++line_;
                column_ = 1;
            } else {
                ++column_;
            }
            after_cr_ = b == '\r';
        }
    }

    byte_source* inner_;
    bool found_ = false;
    bool after_cr_ = false;
    unsigned char byte_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t column_ = 1;
};

// Warns of a locale name in the environment that the registry cannot
// resolve: the run reads its input in the "C" locale instead.
void warn_of_unknown_locale(const run_context& context, const locale_info& startup);

// Warns of an input whose first bytes show that it is not text of the
// encoding `enc` it is read in: zero bytes, as UTF-16 without its mark holds;
// or UTF-8 characters, every byte above 0x7F in them, read in a code page, in
// which each of their bytes would be a character of its own.
void warn_of_other_encoding(const run_context& context, const std::string& input_path,
                            const encoding& enc, std::string_view first_bytes);

// Warns of the bytes above 0x7F that `watch` saw in an input read in the "C"
// locale; `console` is the encoding of the names on standard error.
void warn_of_high_bytes(const run_context& context, const encoding& console, const std::string& input_path,
                        const high_byte_watch& watch);

}  // namespace xlatsrc
