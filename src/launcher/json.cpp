/*
 * Turns JSON text into a tree of values and such a tree back into text. Reading is a recursive
 * descent over one shared position that only moves forward: a dispatcher looks at the next
 * character and hands over to the reader of that form, and arrays and objects call the dispatcher
 * again one level deeper. A false return passes up through the callers and the partial tree is
 * dropped, so the result is a whole value or nothing. Numbers keep their spelling throughout,
 * while strings are decoded when read and escaped anew when written.
 */
#include "launcher/json.hpp"

#include <cstdint>

namespace xlatsrc {

namespace {

// Nesting deeper than any compiler writes: bad input ends the reading, not the stack.
constexpr std::size_t max_depth = 256;

// Holds only a view, so the text must outlive the reader. The position is never reset, so one
// reader serves one call of whole().
class json_reader {
public:
    explicit json_reader(std::string_view text) : text_(text) {}

    std::optional<json_value> whole() {
        json_value value;
        if (!read(value, 0)) return std::nullopt;
        skip_blanks();
        // Anything but blanks after the value makes the text invalid: "{} x" stops at the x and
        // yields nothing.
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void skip_blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool take(char c) {
        skip_blanks();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Does not check what follows the word: "truex" passes here and fails in the caller, which
    // finds x where a comma, a closing bracket or the end must be.
    bool word(std::string_view w) {
        if (text_.substr(at_).starts_with(w)) {
            at_ += w.size();
            return true;
        }
        return false;
    }

    // Expects a fresh value, since the readers append to its text, items and members and a null
    // leaves it as it is.
    bool read(json_value& value, std::size_t depth) {
        skip_blanks();
        if (at_ >= text_.size() || depth > max_depth) return false;
        const char c = text_[at_];
        if (c == '{') return read_object(value, depth);
        if (c == '[') return read_array(value, depth);
        if (c == '"') {
            value.type = json_value::kind::string;
            return read_string(value.text);
        }
        for (const std::string_view truth : {"true", "false"})
            if (word(truth)) {
                value.type = json_value::kind::boolean;
                value.text = truth;
                return true;
            }
        // A new value is already of kind null, so there is nothing to set.
        if (word("null")) return true;
        return read_number(value);
    }

    bool read_object(json_value& value, std::size_t depth) {
        value.type = json_value::kind::object;
        ++at_;
        // The empty object is settled before the loop, which demands a member on each pass; a
        // comma before the closing brace therefore fails, as no key follows it.
        if (take('}')) return true;
        do {
            std::string key;
            skip_blanks();
            if (at_ >= text_.size() || text_[at_] != '"' || !read_string(key) || !take(':')) return false;
            json_value member;
            if (!read(member, depth + 1)) return false;
            // A repeated key is kept as a further member, so writing gives back both; find()
            // returns the first.
            value.members.push_back({std::move(key), std::move(member)});
        } while (take(','));
        return take('}');
    }

    bool read_array(json_value& value, std::size_t depth) {
        value.type = json_value::kind::array;
        ++at_;
        if (take(']')) return true;
        do {
            json_value item;
            if (!read(item, depth + 1)) return false;
            value.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }

    // Gathers the run of characters a number can hold without converting it, so 1.50 is written
    // back as 1.50 and no precision is lost. An empty run means that no value starts here, which
    // is also how "[1,]" is refused.
    bool read_number(json_value& value) {
        const std::size_t begin = at_;
        while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
            ++at_;
        if (at_ == begin) return false;
        value.type = json_value::kind::number;
        value.text = text_.substr(begin, at_ - begin);
        return true;
    }

    bool read_hex(std::uint32_t& unit) {
        if (at_ + 4 > text_.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return false;
            // For "00e9" the unit goes 0, 0, 14, then 14 * 16 + 9 = 233.
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // Starts at the opening quote and ends just past the closing one. On failure `out` may hold
    // part of the string.
    bool read_string(std::string& out) {
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return false;
            const char e = text_[at_++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t point = 0;
                if (!read_hex(point)) return false;
                if (point >= 0xD800 && point < 0xDC00 && text_.substr(at_).starts_with("\\u")) {
                    at_ += 2;
                    std::uint32_t low = 0;
                    if (!read_hex(low) || low < 0xDC00 || low >= 0xE000) return false;
                    // Two surrogates carry ten bits each above 0x10000: D83D and DE00 give 0x10000
                    // + (0x3D << 10) + 0x200 = 0x1F600.
                    point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(point, out);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    // The lead byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9,
    // from 0xE9 >> 6 = 3 and 0xE9 & 0x3F = 0x29.
    static void append_utf8(std::uint32_t point, std::string& out) {
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

void write_string(std::string_view text, std::string& out) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Appends to `out`, so the nested calls build one string. With `spaced` an object reads {"a": 1,
// "b": 2}, without it {"a":1,"b":2}.
void write_value(const json_value& value, bool spaced, std::string& out) {
    const char* comma = spaced ? ", " : ",";
    switch (value.type) {
    case json_value::kind::null: out += "null"; break;
    case json_value::kind::boolean:
    case json_value::kind::number: out += value.text; break;
    case json_value::kind::string: write_string(value.text, out); break;
    case json_value::kind::array:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0) out += comma;
            write_value(value.items[i], spaced, out);
        }
        out += ']';
        break;
    case json_value::kind::object:
        out += '{';
        for (std::size_t i = 0; i < value.members.size(); ++i) {
            if (i > 0) out += comma;
            write_string(value.members[i].key, out);
            out += spaced ? ": " : ":";
            write_value(value.members[i].value, spaced, out);
        }
        out += '}';
        break;
    }
}

}  // namespace

// The pointer leads into `members`, so adding or removing members can leave it dangling. A value
// that is no object normally has no members and gives null.
json_value* json_value::find(std::string_view key) {
    for (auto& [name, member] : members)
        if (name == key) return &member;
    return nullptr;
}

const json_value* json_value::find(std::string_view key) const {
    for (const auto& [name, member] : members)
        if (name == key) return &member;
    return nullptr;
}

std::optional<json_value> parse_json(std::string_view text) { return json_reader(text).whole(); }

std::string write_json(const json_value& value, bool spaced) {
    std::string out;
    write_value(value, spaced, out);
    return out;
}

}  // namespace xlatsrc
