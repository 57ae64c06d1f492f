// A definition file that goes on past the bound (a device that never ends,
// /dev/zero) is refused with the definition file's own message, once the
// bound is passed, not when memory has run out.
#include "tables/definition_stream.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace xlatsrc {
namespace {

// Serves `size` bytes of empty lines (without end when `size` is none) and
// counts what was asked of it.
class line_feeds final : public byte_source {
public:
    explicit line_feeds(std::optional<std::uint64_t> size) : left_(size) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        std::size_t count = buffer.size();
        if (left_) count = static_cast<std::size_t>(std::min<std::uint64_t>(count, *left_));
        std::memset(buffer.data(), '\n', count);
        if (left_) *left_ -= count;
        served += count;
        return count;
    }
    std::uint64_t served = 0;

private:
    std::optional<std::uint64_t> left_;
};

constexpr std::uint64_t limit = 3 << 20;

TEST(definition_bound, a_file_without_end_is_cannot_read_file_once_past_the_bound) {
    line_feeds endless(std::nullopt);
    try {
        definition_stream stream(endless, limit);
        FAIL() << "no failure";
    } catch (const definition_read_error& failure) {
        EXPECT_STREQ(failure.what(), "Cannot read file.");
        EXPECT_EQ(failure.reason(), "the file is larger than 3 MiB");
    }
    EXPECT_GT(endless.served, limit);
    EXPECT_LE(endless.served, 2 * limit);
}

TEST(definition_bound, files_up_to_the_bound_are_read) {
    for (const std::uint64_t size : {limit - 1, limit}) {
        line_feeds file(size);
        definition_stream stream(file, limit);
        EXPECT_EQ(stream.filled_lines_left(), 0u) << size;
    }
    line_feeds larger(limit + 1);
    EXPECT_THROW(definition_stream(larger, limit), std::runtime_error);
}

}  // namespace
}  // namespace xlatsrc
