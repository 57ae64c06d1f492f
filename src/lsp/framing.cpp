/*
 * Puts message bodies into Content-Length frames and cuts an incoming byte stream back into
 * bodies. A caller appends bytes with feed and then calls next until it returns nothing, since one
 * feed may complete several messages. What is left of a skipped body or line is remembered between
 * calls, so a skip can span many feeds.
 */
#include "lsp/framing.hpp"

#include <charconv>

namespace xlatsrc {

std::string framed(std::string_view body) {
    // The size counts bytes, not characters: "{}" gives "Content-Length: 2", and a two-byte UTF-8
    // letter counts as 2.
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The length that the header block names, or why there is none.
std::variant<std::size_t, std::string> content_length(std::string_view headers) {
    std::optional<std::size_t> length;
    while (!headers.empty()) {
        const std::size_t end = headers.find("\r\n");
        const std::string_view line = headers.substr(0, end);
        // The block comes without its closing blank line, so the last header has no line end and
        // takes all that remains.
        headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return "a header line without a colon";
        if (!equal_ignoring_case(trimmed(line.substr(0, colon)), "Content-Length")) continue;
        const std::string_view value = trimmed(line.substr(colon + 1));
        std::size_t parsed = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        // from_chars reports an overflow as an error, and for "12x" it stops before the x, so rest
        // falls short of the end.
        if (error != std::errc{} || rest != value.data() + value.size() || value.empty())
            return "a Content-Length that is no number";
        if (length && *length != parsed) return "two different Content-Length headers";
        length = parsed;
    }
    if (!length) return "a header block without Content-Length";
    return *length;
}

}  // namespace

std::optional<std::variant<std::string, framing_error>> message_reader::next() {
    // Unfinished skips come first; otherwise the tail of a dropped body would be read as headers.
    // With 100 bytes to skip and 30 pending, 70 remain for later calls.
    if (skipping_ != 0) {
        const std::size_t dropped = std::min(skipping_, pending_.size());
        pending_.erase(0, dropped);
        skipping_ -= dropped;
        if (skipping_ != 0) return std::nullopt;
    }
    if (dropping_line_) {
        const std::size_t line_end = pending_.find('\n');
        pending_.erase(0, line_end == std::string::npos ? pending_.size() : line_end + 1);
        if (line_end == std::string::npos) return std::nullopt;
        dropping_line_ = false;
    }
    const std::size_t end = pending_.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (pending_.size() <= longest_header) return std::nullopt;
        // No end of headers in sight: what comes up to the next line is theirs too.
        pending_.clear();
        dropping_line_ = true;
        return framing_error{"a header block longer than " + std::to_string(longest_header) + " bytes"};
    }
    const auto length = content_length(std::string_view(pending_).substr(0, end));
    if (const auto* reason = std::get_if<std::string>(&length)) {
        pending_.erase(0, end + 4);
        return framing_error{*reason};
    }
    const std::size_t size = std::get<std::size_t>(length);
    // Tested before the body has arrived, so that an oversized one is never collected.
    if (size > longest_body_) {
        pending_.erase(0, end + 4);
        skipping_ = size;
        return framing_error{"a body of " + std::to_string(size) + " bytes, more than " +
                             std::to_string(longest_body_)};
    }
    // The blank line was found, so end + 4 is at most the pending size and the subtraction cannot
    // wrap.
    if (pending_.size() - end - 4 < size) return std::nullopt;
    std::string body = pending_.substr(end + 4, size);
    pending_.erase(0, end + 4 + size);
    return body;
}

}  // namespace xlatsrc
