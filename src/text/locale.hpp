// Locale selection by name through our own registry, never the C library's:
// the same names resolve on every machine and platform.
#pragma once

#include <string>
#include <string_view>

#include "text/encoding.hpp"

namespace xlatsrc {

// A selected locale: its name and the encoding of its character type.
struct locale_info {
    std::string name;
    const encoding* enc = &c_encoding();

    // The minimal locale classifies units below 0x100 by its own fixed table.
    bool uses_c_classes() const { return enc->kind == encoding_kind::c; }
};

// What the operating environment says about the user's locale.
struct locale_environment {
    std::string default_name;     // e.g. "ru_RU.UTF-8", or ".1251" on Windows
    unsigned oem_code_page = 0;   // for ".OCP"; 0 derives it from the default's language
};

// Resolves `name` (ASCII case-insensitive): "" is the environment's default,
// which falls back to "C" when it does not resolve; "C" and "POSIX";
// ".CODEPAGE"; "LANGUAGE[_COUNTRY][.CODEPAGE][@modifier]", the separator "_"
// or "-", without a code page the language's ANSI code page (UTF-8 for a
// language that has none). The code page "ACP" or "OCP" is the environment's
// ANSI or OEM code page alone, the language's after a language.
// Throws std::runtime_error("bad locale name") for any other name, and for a
// code page that no table holds.
locale_info select_locale(std::string_view name, const locale_environment& environment);

}  // namespace xlatsrc
