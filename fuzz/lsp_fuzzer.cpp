// Fuzz target: the language server's reading of what an editor sends.
//
// Input: one byte giving the longest body the reader keeps (64 times its
// value, plus one); one byte giving a piece size, 1 + its value; the rest
// is the stream, fed in pieces of that size as a pipe hands them over.
// Whatever the stream, the reader never keeps a body longer than its limit
// nor holds more than a header block and a body at once; every
// body it gives, framed alone, is read back as that body; and each body is
// parsed as JSON without an exception escaping, as the server parses it.
#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "fuzz_input.hpp"
#include "lsp/framing.hpp"

namespace xlatsrc::fuzz {
namespace {

// The one body that `body` in its own frame reads back as.
void check_reads_back(const std::string& body) {
    message_reader reader(body.size() + 1);
    reader.feed(framed(body));
    const auto message = reader.next();
    check(message && std::holds_alternative<std::string>(*message) && std::get<std::string>(*message) == body,
          "a body framed alone does not read back as itself");
    check(!reader.next(), "a body framed alone reads as more than one message");
}

void run(fuzz_input& input) {
    const std::size_t longest_body = std::size_t{input.byte()} * 64 + 1;
    const std::size_t piece = std::size_t{input.byte()} + 1;
    const std::string_view stream = input.rest();

    message_reader reader(longest_body);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.feed(stream.substr(at, piece));
        while (const auto message = reader.next()) {
            const auto* body = std::get_if<std::string>(&*message);
            if (body == nullptr) continue;  // a framing error, skipped
            check(body->size() <= longest_body, "a body longer than the reader's limit");
            check_reads_back(*body);
            const auto parsed = nlohmann::json::parse(*body, nullptr, false);
            (void)parsed.is_discarded();
        }
        check(reader.held() <= message_reader::longest_header + 4 + longest_body,
              "the reader holds more than a header block and a body");
    }
}

}  // namespace
}  // namespace xlatsrc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    xlatsrc::fuzz::fuzz_input input(data, size);
    xlatsrc::fuzz::run(input);
    return 0;
}
