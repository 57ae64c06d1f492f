// Warnings of inputs that are read without a failure but with a wrong
// result, the same from every program: the input, or the locale it is
// read in, is not what it seems.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_io.hpp"
#include "text/message_text.hpp"
#include "translate/unreadable_input.hpp"

namespace xlatsrc {

// Where the first byte above 0x7F of a text is: the "C" locale takes such
// bytes for no letter, so the words that hold them stay as they are.
struct high_byte_place {
    std::uint64_t offset = 0;
    std::uint64_t line = 1;    // from 1; LF, CR LF and a lone CR each end a line
    std::uint64_t column = 1;  // from 1, in bytes (all before it are ASCII)
    unsigned char byte = 0;
};

// Finds the first byte above 0x7F of the blocks fed to it.
class high_byte_finder {
public:
    void feed(std::span<const unsigned char> bytes);
    const std::optional<high_byte_place>& found() const { return found_; }

private:
    high_byte_place place_;
    bool after_cr_ = false;
    std::optional<high_byte_place> found_;
};

// Passes reads on to a high_byte_finder.
class high_byte_watch final : public byte_source {
public:
    explicit high_byte_watch(byte_source& inner) : inner_(&inner) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        const auto count = inner_->read(buffer);
        if (count && !finder_.found()) finder_.feed(buffer.first(*count));
        return count;
    }
    const std::optional<high_byte_place>& found() const { return finder_.found(); }

private:
    byte_source* inner_;
    high_byte_finder finder_;
};

// One warning: its place (0 where none applies) and what it says.
struct reading_warning {
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::uint64_t offset = 0;  // of the place, where there is one
    message_text text;
};

// The warnings of an input read as `reading`, whose text begins with
// `first_bytes` (unmarked_source::first_bytes) and, read in the "C" locale,
// holds its first byte above 0x7F at `high`: zero bytes, as UTF-16 without
// its mark holds; UTF-8 read in a code page; bytes above 0x7F in the "C"
// locale. A marked input gets none of the first two.
std::vector<reading_warning> reading_warnings(const input_reading& reading, std::string_view first_bytes,
                                              const std::optional<high_byte_place>& high);

// "LC_ALL=ru_RU" for a variable, "the ANSI code page 1251" otherwise, for
// the locale that `reading` names.
std::string locale_setting(const input_reading& reading);

}  // namespace xlatsrc
