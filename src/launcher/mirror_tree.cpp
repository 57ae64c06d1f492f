#include "launcher/mirror_tree.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/files.hpp"
#include "launcher/include_directives.hpp"
#include "tables/definition_path.hpp"
#include "text/byte_io.hpp"
#include "text/decoder.hpp"
#include "text/malformed_text.hpp"
#include "text/unmarked_source.hpp"

namespace xlatsrc {

namespace {

constexpr bool windows_paths = native_path_style == path_style::windows;

bool has_drive(std::string_view path) { return windows_paths && path.size() >= 2 && path[1] == ':'; }

bool is_absolute(std::string_view path) {
    return path.starts_with('/') || (windows_paths && path.starts_with('\\')) || has_drive(path);
}

// An absolute path as a path inside a tree: "C:\x" is "/C\x".
std::string inside_tree(std::string_view path) {
    std::string inside;
    if (has_drive(path)) {
        inside.append(1, '/').append(1, path[0]);
        path.remove_prefix(2);
    }
    return inside.append(path);
}

bool is_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string joined(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string path(dir);
    if (!path.ends_with('/')) path += '/';
    path += name;
    return path;
}

// The directory part of `spelling`, with its slash; empty for a bare name.
std::string_view directory_of(std::string_view spelling) {
    const auto slash = spelling.find_last_of(windows_paths ? "/\\" : "/");
    return slash == std::string_view::npos ? std::string_view() : spelling.substr(0, slash + 1);
}

// The failure for `text` that is no text of `enc`: the line, the units of
// that line before the first byte sequence that is no character, and which
// bytes those are.
translation_error unreadable(const std::string& spelling, std::string_view text, const encoding& enc,
                             std::string_view encoding_origin) {
    malformed_finder finder(enc);
    finder.feed({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    const auto malformed = finder.finish();
    const std::size_t offset = malformed ? malformed->offset : text.size();
    const std::size_t line_start = text.find_last_of('\n', offset == 0 ? std::string_view::npos : offset - 1);
    const std::size_t from = line_start == std::string_view::npos ? 0 : line_start + 1;
    const auto line_units = decode_whole(enc, text.substr(from, offset - from));
    const auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + from, '\n')) + 1;
    std::string detail;
    if (malformed) {
        const bool one = malformed->bytes.size() == 1;
        detail = malformed->cut_short ? "the file ends inside a character (" + hex_bytes(malformed->bytes) + ") of "
                 : one               ? "the byte " + hex_bytes(malformed->bytes) + " is no character of "
                                     : "the bytes " + hex_bytes(malformed->bytes) + " are no character of ";
        detail += std::string(enc.name) + std::string(encoding_origin);
    }
    return translation_error(spelling, line, line_units.value_or(u""), "Cannot read from input file",
                             std::move(detail), &enc);
}

// The text of a file after its byte-order mark, UTF-16 as UTF-8, as xlatsrc
// reads it; the mark tells its encoding. The mirror keeps no mark: compilers
// need none, and Clang would count one in the columns of the first line.
struct unmarked_text {
    std::string bytes;
    const encoding* enc;
};
std::optional<unmarked_text> read_unmarked(const std::string& bytes, const encoding& locale_encoding) {
    memory_source source(bytes);
    unmarked_source text(source);
    unmarked_text out{{}, text.mark() == byte_order_mark::none ? &locale_encoding : &utf8_encoding()};
    unsigned char buffer[1 << 14];
    for (;;) {
        const auto count = text.read(buffer);
        if (!count) return std::nullopt;
        if (*count == 0) return out;
        out.bytes.append(reinterpret_cast<const char*>(buffer), *count);
    }
}

}  // namespace

std::string mirror_tree::mirror_of(std::string_view spelling) const {
    if (is_absolute(spelling)) return root_ + "/abs" + inside_tree(spelling);
    return root_ + "/rel" + inside_tree(cwd_) + "/" + std::string(spelling);
}

std::optional<std::string> mirror_tree::user_path(std::string_view printed) const {
    const std::string relative = mirror_of("");
    if (printed.starts_with(relative)) return std::string(printed.substr(relative.size()));
    std::string path;
    for (const std::string_view tree : {"/rel", "/abs"}) {
        const std::string prefix = root_ + std::string(tree);
        if (printed.starts_with(prefix + "/")) path = printed.substr(prefix.size());
    }
    if (path.empty()) return std::nullopt;
    // "/C\x" was "C:\x".
    if (windows_paths && path.size() >= 3 && (path[2] == '/' || path[2] == '\\'))
        path = std::string(1, path[1]).append(1, ':').append(path, 2);
    return path;
}

std::string mirror_tree::key_of(std::string_view mirror_path) const {
    return std::filesystem::path(mirror_path).lexically_normal().string();
}

const translated_file* mirror_tree::find(std::string_view printed) const {
    const auto found = files_.find(key_of(printed));
    return found == files_.end() ? nullptr : found->second.get();
}

const translated_file& mirror_tree::translate_one(const std::string& spelling, const std::string& key) {
    const auto bytes = read_file(spelling);
    if (!bytes) throw translation_error(spelling, 0, {}, "Cannot open input file");
    const auto text = read_unmarked(*bytes, definition_.input_encoding());
    if (!text) throw translation_error(spelling, 0, {}, "Cannot read from input file");
    auto file = std::make_unique<translated_file>();
    file->spelling = spelling;
    file->enc = text->enc;
    auto output = plain_translation(*text->enc, text->bytes, definition_.rules(), definition_.output_encoder(),
                                    definition_.classes(), &file->trace);
    if (!output)
        throw unreadable(spelling, text->bytes, *text->enc,
                         text->enc == &definition_.input_encoding() ? definition_.encoding_origin()
                                                                    : " (the file's byte-order mark)");
    file->output = std::move(*output);
    file->input_lines = line_starts(file->trace.input);
    file->output_lines = line_starts(file->output);
    if (!write_file(key, file->output))
        throw translation_error(spelling, 0, {}, "Cannot write to output file");
    return *files_.emplace(key, std::move(file)).first->second;
}

const translated_file& mirror_tree::translate(const std::string& spelling,
                                              const std::vector<std::string>& quote_dirs,
                                              const std::vector<std::string>& include_dirs) {
    const std::string key = key_of(mirror_of(spelling));
    if (const auto done = files_.find(key); done != files_.end()) return *done->second;
    const translated_file& file = translate_one(spelling, key);
    // Found as the compiler finds it: a quoted name beside the including
    // file first, then in the -iquote directories; both kinds then in the
    // -I directories. What none of them holds is the system's.
    for (const include_directive& include : find_includes(file.output)) {
        std::vector<std::string> candidates;
        if (include.quoted) {
            candidates.push_back(joined(directory_of(file.spelling), include.name));
            for (const std::string& dir : quote_dirs) candidates.push_back(joined(dir, include.name));
        }
        for (const std::string& dir : include_dirs) candidates.push_back(joined(dir, include.name));
        for (const std::string& candidate : candidates)
            if (is_file(candidate)) {
                translate(candidate, quote_dirs, include_dirs);
                break;
            }
    }
    return file;
}

}  // namespace xlatsrc
