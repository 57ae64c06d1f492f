// The compilers' machine-readable diagnostics in the user's terms: GCC's
// -fdiagnostics-format=json (locations with "file", "line" and columns of
// three kinds) and SARIF (Clang 19: "file://" URIs, regions counted in
// characters). Each diagnostic's message is mapped at its own location.
#include <filesystem>

#include "launcher/diagnostic_mapper.hpp"
#include "launcher/printed_path.hpp"
#include "platform/platform.hpp"

namespace xlatsrc {

namespace {

// Looks only at the first and last characters, so prose such as `[note]` passes too; parse_json
// settles it in map_json.
bool is_json_document(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    return line.size() >= 2 && ((line.front() == '[' && line.back() == ']') || (line.front() == '{' && line.back() == '}'));
}

// Takes null so that callers can pass the result of find() directly. A sign, fraction or exponent
// (-1, 1.5) gives nothing too, and callers then leave the value as it is.
std::optional<std::size_t> number_of(const json_value* value) {
    if (value == nullptr || value->type != json_value::kind::number || value->text.empty()) return std::nullopt;
    std::size_t number = 0;
    for (const char c : value->text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

json_value number_value(std::size_t number) { return {json_value::kind::number, std::to_string(number), {}, {}}; }

int hex_digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it stays as it is: "%41" becomes "A", "%4" stays
        // "%4".
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A path as a URI's path: what is no unreserved character or slash is escaped.
std::string percent_encoded(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("-._~/").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            // `byte` is unsigned so that a byte such as 0xC3 gives the indices 12 and 3, hence
            // "%C3"; a negative char would index before the table.
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

constexpr std::string_view file_scheme = "file://";

// The path that a "file://" URI's path names: on Windows "/C:/dir" is
// "C:/dir".
std::string uri_path(std::string_view uri_path_part) {
    std::string path = percent_decoded(uri_path_part);
    // Tested after decoding, so a drive colon written as "%3A" is seen as well.
    if (native_path_style == path_style::windows && path.size() >= 3 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    return path;
}

// The URI's path for the absolute path `path` (with '/' between its names).
std::string uri_path_of(const std::string& path) {
    // A path with a drive letter gets the leading slash, and its colon is escaped with the rest:
    // "C:/a b" gives "/C%3A/a%20b".
    std::string uri_path(path.size() >= 2 && path[1] == ':' ? "/" : "");
    uri_path += percent_encoded(path);
    return uri_path;
}

}  // namespace

std::optional<std::string> diagnostic_mapper::map_json(std::string_view line) {
    // Only a line that holds the mirror's root, plain or percent-encoded as in a URI, is worth
    // parsing.
    if (!is_json_document(line) ||
        (find_printed(line, mirror_.root(), 0, native_path_style) == std::string_view::npos &&
         line.find(percent_encoded(mirror_.root())) == std::string_view::npos))
        return std::nullopt;
    std::optional<json_value> document = parse_json(line);
    if (!document) return std::nullopt;
    // The walk clears and sets current_ for the diagnostics in the document, so the location from
    // before it is put back afterwards.
    const location outside = current_;
    map_json_value(*document, json_role::point, 1);
    current_ = outside;
    return write_json(*document, line.find("\": ") != std::string_view::npos);
}

// Walks the document depth first, rewriting it in place. An object with a string "file" goes whole
// to map_json_location; in other objects the members that may hold locations come before the
// texts, because the first point found sets current_, which map_words then works from.
void diagnostic_mapper::map_json_value(json_value& value, json_role role, std::size_t origin) {
    if (value.type == json_value::kind::array) {
        for (json_value& item : value.items) map_json_value(item, json_role::point, origin);
        return;
    }
    if (value.type != json_value::kind::object) return;
    if (const json_value* file = value.find("file"); file != nullptr && file->type == json_value::kind::string) {
        map_json_location(value, role, origin);
        return;
    }
    // A diagnostic (GCC's "kind", SARIF's "level") starts from no location.
    if (value.find("kind") != nullptr || value.find("level") != nullptr) current_ = {};
    // Holds for everything below this object, since `origin` is handed down with each call.
    if (const auto own_origin = number_of(value.find("column-origin"))) origin = *own_origin;
    if (value.find("region") != nullptr) map_sarif_location(value);
    const translated_file* artifact = nullptr;
    // An artifactLocation that map_sarif_location has mapped comes through here again from the
    // member loop; its URI then names the user's file, which held_path does not find under the
    // mirror's root, so it stays.
    if (json_value* uri = value.find("uri"); uri != nullptr && uri->type == json_value::kind::string)
        map_uri(*uri);
    // Must come before the member loop: that would rewrite the URI first, and map_uri could no
    // longer tell which translated file it named.
    if (json_value* where = value.find("location"); where != nullptr && value.find("length") != nullptr)
        if (json_value* uri = where->find("uri"); uri != nullptr && uri->type == json_value::kind::string)
            artifact = map_uri(*uri);
    if (artifact != nullptr) {
        std::string bytes;
        // The length has to fit the file now named, so the user's input is encoded again and its
        // bytes counted.
        definition_.encoder_of(*artifact->enc).append(artifact->trace.input, bytes);
        *value.find("length") = number_value(bytes.size());
    }
    // Locations first, so that the message is read at its own; children last, each at theirs.
    const auto last = [](std::string_view key) { return key == "message" || key == "text" || key == "children"; };
    for (auto& [key, member] : value.members) {
        // A region names no file of its own; map_sarif_location has already mapped it together
        // with its artifact.
        if (last(key) || key == "region") continue;
        if (key == "string" && member.type == json_value::kind::string) {
            if (std::string native = suggested_spelling(member.text); !native.empty()) member.text = std::move(native);
            continue;
        }
        // "finish" is the last character of a range and "next" the place after one, so both need
        // other arithmetic than a point in map_json_location.
        map_json_value(member, key == "finish" ? json_role::last : key == "next" ? json_role::after : json_role::point,
                       origin);
    }
    for (const std::string_view key : {"message", "text"})
        if (json_value* text = value.find(key)) {
            // GCC's message is a string; SARIF's is an object whose own "text" is the string,
            // reached by the recursion.
            if (text->type == json_value::kind::string)
                text->text = map_words(text->text);
            else
                map_json_value(*text, json_role::point, origin);
        }
    if (json_value* children = value.find("children")) {
        // A child with a "kind" clears current_ and sets its own, so the parent's location is
        // restored after them.
        const location parent = current_;
        map_json_value(*children, json_role::point, origin);
        current_ = parent;
    }
}

// Rewrites the path, the columns and then the line. user_place needs the translation's line with
// each column, so the line is read before anything is replaced, and the first usable column
// decides the user's line.
void diagnostic_mapper::map_json_location(json_value& location, json_role role, std::size_t origin) {
    json_value& file_name = *location.find("file");
    const std::optional<std::string> held = held_path(file_name.text);
    const std::optional<std::string> user = held ? mirror_.user_path(*held) : std::nullopt;
    if (!user) return;
    const translated_file* file = mirror_.find(*held);
    file_name.text = *user;
    const auto line = number_of(location.find("line"));
    // Without a translated file or a usable line, only the path changes.
    if (file == nullptr || !line) return;
    std::optional<place> caret;
    const std::pair<std::string_view, columns_kind> columns[] = {
        {"column", columns_kind::located}, {"display-column", columns_kind::display}, {"byte-column", columns_kind::bytes}};
    for (const auto& [key, kind] : columns) {
        json_value* value = location.find(key);
        const auto column = number_of(value);
        // A column below the origin would wrap around in the unsigned subtraction below.
        if (!column || *column < origin) continue;
        // A range's last character: the user's last under the character after it.
        const std::size_t from = *column - origin + (role == json_role::last ? 1 : 0);
        place user_column = user_place(*file, *line, from, kind, role != json_role::point);
        if (role == json_role::last && user_column.column > 0) --user_column.column;
        *value = number_value(user_column.column + origin);
        if (!caret) caret = user_column;
    }
    // With no usable column, the start of the line still yields the user's line.
    const place at = caret ? *caret : user_place(*file, *line, 0, columns_kind::located, false);
    *location.find("line") = number_value(at.line);
    // Only the first point since current_ was cleared counts; the ends of ranges never become the
    // diagnostic's location.
    if (role == json_role::point && current_.file == nullptr) current_ = {file, at.line, at.unit, false, {}};
}

std::optional<std::string> diagnostic_mapper::held_path(std::string_view printed) const {
    // The root must stand at the very start; a path that merely contains it further on is outside
    // the mirror.
    if (find_printed(printed, mirror_.root(), 0, native_path_style) != 0) return std::nullopt;
    return held_spelling(printed, mirror_.root(), native_path_style);
}

// The URI may be rewritten even where the result is null, when the mirror knows a user path but no
// translated file for it.
const translated_file* diagnostic_mapper::map_uri(json_value& uri) {
    if (!std::string_view(uri.text).starts_with(file_scheme)) return nullptr;
    const std::optional<std::string> path = held_path(uri_path(std::string_view(uri.text).substr(file_scheme.size())));
    const std::optional<std::string> user = path ? mirror_.user_path(*path) : std::nullopt;
    if (!user) return nullptr;
    // The error code keeps a failed lookup from throwing; the user's path then goes into the URI
    // as the mirror gave it.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(platform::filesystem_path(*user), error);
    uri.text = std::string(file_scheme) +
               uri_path_of(error ? *user : with_forward_slashes(platform::held_name(absolute), native_path_style));
    return mirror_.find(*path);
}

// The caller has checked that "region" is present, so only its type is tested here;
// "artifactLocation" may be missing.
void diagnostic_mapper::map_sarif_location(json_value& location) {
    json_value* artifact = location.find("artifactLocation");
    json_value* region = location.find("region");
    json_value* uri = artifact != nullptr ? artifact->find("uri") : nullptr;
    if (uri == nullptr || uri->type != json_value::kind::string || region->type != json_value::kind::object) return;
    const translated_file* file = map_uri(*uri);
    if (file == nullptr) return;
    const auto start_line = number_of(region->find("startLine"));
    if (!start_line) return;
    // Maps one end of the region, turning columns from 1 into columns from 0 and back. A missing
    // column counts as the start of the line, and members that are absent are not added.
    const auto map_end = [&](std::string_view line_key, std::string_view column_key, std::size_t line, bool range_end) {
        json_value* column = region->find(column_key);
        const auto number = number_of(column);
        const place user = user_place(*file, line, number && *number > 0 ? *number - 1 : 0, columns_kind::code_points,
                                      range_end);
        if (json_value* line_value = region->find(line_key)) *line_value = number_value(user.line);
        if (number && *number > 0) *column = number_value(user.column + 1);
        return user;
    };
    const auto end_line = number_of(region->find("endLine"));
    // Without an "endLine" the region ends on the line where it starts.
    map_end("endLine", "endColumn", end_line ? *end_line : *start_line, true);
    const place start = map_end("startLine", "startColumn", *start_line, false);
    if (current_.file == nullptr) current_ = {file, start.line, start.unit, false, {}};
}

}  // namespace xlatsrc
