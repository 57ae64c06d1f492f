#include "pack/pack_file.hpp"

#include <stdexcept>

#include "platform/failure_reason.hpp"
#include "platform/platform.hpp"
#include "platform/whole_file.hpp"
#include "tables/definition_loader.hpp"
#include "tables/definition_reader.hpp"
#include "tables/definition_stream.hpp"
#include "text/byte_io.hpp"
#include "text/located_error.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

namespace {

// Where and why xlatsrc's own load of the rules stops, if it does: the
// translator's reader run on the file, with its message and its account of
// the fault. Line 2 is read as a line only, so that the rules load whatever
// locale it names (a name that is none is the check's to report).
std::optional<pack_fault> load_fault(std::string_view bytes) {
    memory_source file(bytes);
    definition_loader loader(file);
    try {
        loader.skip_header();
        loader.read_rules(narrow_encoder(utf8_encoding()));
    } catch (const located_error& error) {
        return pack_fault{error.line(), error.what(), error.detail()};
    } catch (const std::runtime_error& error) {
        return pack_fault{loader.line_number(), error.what(), "the file cannot be read on this line"};
    }
    return std::nullopt;
}

// Whether xlatsrc's header step refuses the locale that line 2 names (in a
// UTF-8 environment), and its account of it.
std::optional<pack_fault> locale_fault(std::string_view bytes) {
    memory_source file(bytes);
    definition_loader loader(file);
    try {
        loader.read_header(narrow_encoder(utf8_encoding()), {"C.UTF-8", 0});
    } catch (const located_error& error) {
        if (error.line() == 2) return pack_fault{2, error.what(), error.detail()};
    } catch (const std::runtime_error&) {
        // A fault of the lines themselves, which load_fault reports.
    }
    return std::nullopt;
}

}  // namespace

pack_file read_pack(std::string_view bytes) {
    pack_file pack;
    memory_source file(bytes);
    definition_stream stream(file);
    try {
        pack.title = stream.read_line();
        pack.locale_line = stream.read_line();
        // The rules in file order, each with its key's line, as
        // read_definition_rules pairs the lines; up to where a load stops.
        while (!stream.at_end()) {
            const std::u16string_view key = stream.read_line();
            if (key.empty()) continue;
            const std::size_t key_line = stream.line_number();
            const std::u16string_view value = stream.read_line();
            if (value.empty()) break;
            pack.rules.push_back({key_line, std::u16string(key), std::u16string(value)});
        }
    } catch (const std::runtime_error&) {
        // The load below says where and why.
    }
    pack.fault = load_fault(bytes);
    pack.locale_fault = locale_fault(bytes);
    return pack;
}

std::string read_file_bytes(const std::string& path) {
    // The bound of xlatsrc's own reading, so that a device without end
    // (/dev/zero) is refused as it refuses it.
    platform::whole_file file = platform::read_whole_file(path, max_definition_bytes);
    if (file.too_large) throw std::runtime_error("cannot read the file: " + larger_than_text(max_definition_bytes));
    if (!file.read) throw std::runtime_error("cannot read the file: " + failure_reason(path, file.reason));
    return std::move(file.bytes);
}

pack_file load_pack_file(const std::string& path) { return read_pack(read_file_bytes(path)); }

std::string utf8_of(std::u16string_view text) {
    std::string out;
    const narrow_encoder encoder(utf8_encoding());
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t zero = text.find(u'\0', start);
        encoder.append(text.substr(start, zero - start), out);
        if (zero == std::u16string_view::npos) break;
        out.push_back('\0');
        start = zero + 1;
    }
    return out;
}

}  // namespace xlatsrc
