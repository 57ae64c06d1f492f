// The base protocol's frames, whole, in pieces, and malformed.
#include "lsp/framing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xlatsrc {
namespace {

// What the reader gives for `chunks` fed one by one: bodies as they are,
// framing errors as "!".
std::vector<std::string> read_all(const std::vector<std::string>& chunks, std::size_t longest_body = 1000) {
    // The limit is small so that a test can pass it with a short text: the body of 1500 bytes is
    // over the default of 1000.
    message_reader reader(longest_body);
    std::vector<std::string> out;
    for (const std::string& chunk : chunks) {
        reader.feed(chunk);
        // One chunk may complete several frames or none, so the reader is emptied after each feed.
        // "Two in one piece" gives "1" and "2" from a single chunk.
        while (auto next = reader.next())
            out.push_back(std::holds_alternative<std::string>(*next) ? std::get<std::string>(*next) : "!");
    }
    return out;
}

struct framing_case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> expected;
};

TEST(framing, cuts_streams_into_bodies_and_skips_what_is_no_frame) {
    // Ten bytes past the limit with no line end. The next chunk ends that line with "xx", and the
    // good frame right behind it must still be read.
    const std::string long_header(message_reader::longest_header + 10, 'x');
    // A bad frame gives one "!" and reading goes on behind it. The body of 1500 bytes comes as 700
    // and 800; both are skipped, and the frame that follows in the same chunk gives "z". An empty
    // body is a message, while an unfinished one gives nothing yet.
    const framing_case cases[] = {
        {"one", {"Content-Length: 2\r\n\r\n{}"}, {"{}"}},
        {"byte by byte", {"Con", "tent-Length: 2\r", "\n\r", "\n{", "}"}, {"{}"}},
        {"two in one piece", {"Content-Length: 1\r\n\r\n1Content-Length: 1\r\n\r\n2"}, {"1", "2"}},
        {"other headers, any case",
         {"content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\nabc"}, {"abc"}},
        {"no length, then a good one", {"Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\nz"}, {"!", "z"}},
        {"a length that is no number", {"Content-Length: 1x\r\n\r\nContent-Length: 1\r\n\r\nz"}, {"!", "z"}},
        {"a negative length", {"Content-Length: -1\r\n\r\nContent-Length: 1\r\n\r\nz"}, {"!", "z"}},
        {"a length past any size", {"Content-Length: 99999999999999999999999\r\n\r\n"}, {"!"}},
        {"two lengths", {"Content-Length: 1\r\nContent-Length: 2\r\n\r\nab"}, {"!"}},
        {"a header line without colon", {"garbage\r\n\r\nContent-Length: 1\r\n\r\nz"}, {"!", "z"}},
        {"a body over the limit skipped as it comes",
         {"Content-Length: 1500\r\n\r\n", std::string(700, 'a'), std::string(800, 'b') + "Content-Length: 1\r\n\r\nz"},
         {"!", "z"}},
        {"headers that never end", {long_header, "xx\r\nContent-Length: 1\r\n\r\nz"}, {"!", "z"}},
        {"an empty body", {"Content-Length: 0\r\n\r\n"}, {""}},
        {"a body not yet complete", {"Content-Length: 5\r\n\r\nab"}, {}},
    };
    for (const framing_case& c : cases) EXPECT_EQ(read_all(c.chunks), c.expected) << c.name;
}

TEST(framing, frames_what_it_reads) {
    EXPECT_EQ(framed("{\"a\":1}"), "Content-Length: 7\r\n\r\n{\"a\":1}");
    // The length counts bytes: this letter is one character but two bytes in UTF-8, and a count of
    // characters would cut it in half.
    EXPECT_EQ(read_all({framed("ж")}), std::vector<std::string>{"ж"});
}

}  // namespace
}  // namespace xlatsrc
