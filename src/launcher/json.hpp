// A small JSON reader and writer, for the compilers' machine-readable
// diagnostics (GCC's -fdiagnostics-format=json, Clang's SARIF): values are
// read, changed in place and written back with their members in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

struct json_member;

struct json_value {
    enum class kind { null, boolean, number, string, array, object };
    kind type = kind::null;
    std::string text;  // a string's UTF-8, a number as written, "true" or "false"
    std::vector<json_value> items;                            // an array's
    std::vector<json_member> members;  // an object's, in order

    // The member named `key` of an object, or null.
    json_value* find(std::string_view key);
    const json_value* find(std::string_view key) const;
};

// A member of an object: its name and its value.
struct json_member {
    std::string key;
    json_value value;
};

// The value that `text` is (blanks around it allowed), or nothing where it is no JSON.
std::optional<json_value> parse_json(std::string_view text);

// `value` as JSON; `spaced` puts a space after each comma and colon, as GCC does.
std::string write_json(const json_value& value, bool spaced);

}  // namespace xlatsrc
