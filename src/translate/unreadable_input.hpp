// What the user is told when an input is no text of the encoding it is read
// in, the same words from every program: where the first malformed sequence
// is, what it holds, where the encoding came from, and what to do.
#pragma once

#include <cstdint>
#include <string>

#include "text/byte_io.hpp"
#include "text/encoding.hpp"
#include "text/message_text.hpp"
#include "text/unmarked_source.hpp"
#include "text/unreadable_text.hpp"

namespace xlatsrc {

// How an input was read: in `enc`, chosen by the file's byte-order `mark` or
// else by the locale `locale_name`, which `origin` named: a variable
// (platform::environment_locale_origin), "--locale", or "" for none.
struct input_reading {
    const encoding* enc;
    byte_order_mark mark;
    std::string locale_name;
    std::string origin;
};

// Where the encoding of `reading` came from, for messages: "UTF-8 (the
// locale LC_ALL=C.UTF-8)".
message_text describe_encoding(const input_reading& reading);

// The place of an unreadable input and what to say of it.
struct unreadable_report {
    std::uint64_t line = 0;      // from 1; 0 where the text could not be read again
    std::uint64_t column = 0;    // from 1, in characters
    std::u16string line_units;   // its line before it, decoded
    message_text text;
};

// The report of `failure` in an input read as `reading`; `again` serves the
// text once more from its start as it was decoded (after the mark), to count
// the line and column of the failure's offset, or is null where it cannot
// (standard input).
unreadable_report describe_unreadable(const unreadable_text& failure, const input_reading& reading,
                                      byte_source* again);

}  // namespace xlatsrc
