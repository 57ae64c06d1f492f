// JSON-RPC messages in their base-protocol frames: header lines, the
// Content-Length one among them, an empty line, then that many bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace xlatsrc {

// `body` in its frame.
std::string framed(std::string_view body);

// A stream that was no frame: what was wrong, for the log; the reader has
// skipped it and reads on.
struct framing_error {
    std::string reason;
};

// Cuts the bytes of one stream into message bodies as they come. Memory is
// bounded: a body longer than the limit and a header block that never ends
// are skipped, not held.
class message_reader {
public:
    explicit message_reader(std::size_t longest_body = std::size_t{64} << 20) : longest_body_(longest_body) {}

    void feed(std::string_view bytes) { pending_.append(bytes); }

    // The next body, or a framing error, or nothing until more bytes come.
    std::optional<std::variant<std::string, framing_error>> next();

    // The bytes it holds: never more than a header block and a body that
    // is not whole yet.
    std::size_t held() const { return pending_.size(); }

    static constexpr std::size_t longest_header = 8192;

private:
    std::string pending_;
    std::size_t longest_body_;
    std::size_t skipping_ = 0;    // bytes of a too long body still to drop
    bool dropping_line_ = false;  // of a too long header block, up to its line's end
};

}  // namespace xlatsrc
