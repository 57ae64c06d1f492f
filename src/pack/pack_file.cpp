#include "pack/pack_file.hpp"

#include <fstream>
#include <stdexcept>

#include "tables/definition_stream.hpp"
#include "text/byte_io.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

pack_file read_pack(std::string_view bytes) {
    memory_source file(bytes);
    definition_stream stream(file);
    pack_file pack;
    std::size_t line = 0;
    try {
        ++line;
        pack.title = stream.read_line();
        ++line;
        pack.locale_line = stream.read_line();
        while (!stream.at_end()) {
            const std::size_t key_line = ++line;
            const std::u16string_view key = stream.read_line();
            if (key.empty()) continue;
            ++line;
            const std::u16string_view value = stream.read_line();
            if (value.empty()) {
                pack.fault = pack_fault{key_line, "Invalid definition file",
                                        "the key '" + utf8_of(key) + "' has no value on the line after it"};
                return pack;
            }
            pack.rules.push_back({key_line, std::u16string(key), std::u16string(value)});
        }
    } catch (const std::runtime_error& error) {
        // The stream stops where the file stops being valid UTF-8.
        pack.fault = pack_fault{line, error.what(), "the file is not valid UTF-8 on this line"};
    }
    return pack;
}

std::string read_file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    char block[65536];
    while (file) {
        file.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
    }
    // A file that does not open, or a read that fails (a directory), is
    // not an empty definition file.
    if (file.bad() || !file.eof()) throw std::runtime_error("cannot read the file");
    return bytes;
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
