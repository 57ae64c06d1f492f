// What the user is told when the input is no text of the encoding it is
// read in: where the first malformed sequence is, what it holds, where the
// encoding came from, and the encoding in which the file would be text.
#pragma once

#include <string>

#include "driver/diagnostic.hpp"
#include "text/encoding.hpp"
#include "text/unmarked_source.hpp"

namespace xlatsrc {

// How the input was read: in `enc`, chosen by the file's byte-order `mark`
// or else by the environment's locale `locale_name`, which `origin` named
// (see platform::environment_locale_origin).
struct input_reading {
    const encoding* enc;
    byte_order_mark mark;
    std::string locale_name;
    std::string origin;
};

// The diagnostic for `path` (read again from its start; "-" cannot be).
diagnostic diagnose_malformed_input(const std::string& path, const input_reading& reading);

// Where the encoding of `reading` came from, for messages: "UTF-8 (the
// locale \"C.UTF-8\" of LC_ALL)".
std::string describe_encoding(const input_reading& reading);

}  // namespace xlatsrc
