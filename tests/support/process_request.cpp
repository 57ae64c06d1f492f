/*
 * Turns run_process calls and their results into byte strings and back, so that they can pass
 * between processes in files. The fields carry no names, so an encoder and its decoder must keep
 * to the same order. A reader consumes them from the front, and missing or leftover bytes make the
 * decoders return nullopt, not a partial value. Of the options only the environment, working
 * directory and console flag travel; the others come back as defaults.
 */
#include "support/process_request.hpp"

#include <charconv>

namespace xlatsrc::test {

namespace {

// Every field is its decimal length, a newline and its bytes, so that any
// byte string, newlines included, comes back as it was.
void put(std::string& out, std::string_view field) {
    // "ab" becomes "2", a newline and "ab"; an empty field is "0" and a newline.
    out += std::to_string(field.size());
    out += '\n';
    out += field;
}

class reader {
public:
    explicit reader(std::string_view bytes) : rest_(bytes) {}

    std::optional<std::string> field() {
        const auto newline = rest_.find('\n');
        if (newline == std::string_view::npos) return std::nullopt;
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + newline, length);
        // The length must be digits right up to the newline. It is compared with the bytes left,
        // since adding a huge length to the offset could wrap: "5", a newline and "ab" leaves 2
        // bytes for 5 and fails.
        if (error != std::errc() || end != rest_.data() + newline || rest_.size() - newline - 1 < length)
            return std::nullopt;
        std::string value(rest_.substr(newline + 1, length));
        rest_.remove_prefix(newline + 1 + length);
        return value;
    }

    std::optional<std::size_t> count() {
        const auto text = field();
        std::size_t value = 0;
        if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc())
            return std::nullopt;
        return value;
    }

    bool at_end() const { return rest_.empty(); }

private:
    // A view, not a copy: the bytes must outlive the reader.
    std::string_view rest_;
};

}  // namespace

std::string encode_request(const process_request& request) {
    std::string out;
    put(out, std::to_string(request.argv.size()));
    for (const auto& arg : request.argv) put(out, arg);
    put(out, std::to_string(request.options.environment.size()));
    for (const auto& [name, value] : request.options.environment) {
        put(out, name);
        put(out, value);
    }
    put(out, request.options.working_directory);
    put(out, request.options.console ? "1" : "0");
    return out;
}

std::optional<process_request> decode_request(std::string_view bytes) {
    reader in(bytes);
    process_request request;
    const auto arg_count = in.count();
    if (!arg_count) return std::nullopt;
    // Nothing is reserved from the count, so one that is too large just ends at the first missing
    // field.
    for (std::size_t i = 0; i < *arg_count; ++i) {
        auto arg = in.field();
        if (!arg) return std::nullopt;
        request.argv.push_back(std::move(*arg));
    }
    const auto variable_count = in.count();
    if (!variable_count) return std::nullopt;
    for (std::size_t i = 0; i < *variable_count; ++i) {
        auto name = in.field();
        auto value = in.field();
        if (!name || !value) return std::nullopt;
        request.options.environment.emplace_back(std::move(*name), std::move(*value));
    }
    auto directory = in.field();
    const auto console = in.field();
    if (!directory || !console || !in.at_end()) return std::nullopt;
    request.options.working_directory = std::move(*directory);
    request.options.console = *console == "1";
    return request;
}

std::string encode_result(const process_result& result) {
    std::string out;
    // The status may be negative: -1 is stored as the two-character field "-1", which from_chars
    // reads back into an int.
    put(out, std::to_string(result.status));
    put(out, result.output);
    put(out, result.errors);
    return out;
}

std::optional<process_result> decode_result(std::string_view bytes) {
    reader in(bytes);
    const auto status = in.field();
    auto output = in.field();
    auto errors = in.field();
    int value = 0;
    // One check serves all three reads, because a failed read consumes nothing and any missing
    // field rejects the whole result.
    if (!status || !output || !errors || !in.at_end() ||
        std::from_chars(status->data(), status->data() + status->size(), value).ec != std::errc())
        return std::nullopt;
    return process_result{value, std::move(*output), std::move(*errors)};
}

}  // namespace xlatsrc::test
