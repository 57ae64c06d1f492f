// The programs' messages in English unless a test asks for a language: a
// locale such as ru_RU.CP1251 would otherwise choose its catalogue.
#pragma once

#include <algorithm>

#include "support/process.hpp"

namespace xlatsrc::test {

// `options` with LANGUAGE=C (English in every locale) where they set no LANGUAGE.
inline process_options english_unless_asked(process_options options) {
    const bool asked = std::any_of(options.environment.begin(), options.environment.end(),
                                   [](const auto& variable) { return variable.first == "LANGUAGE"; });
    if (!asked) options.environment.emplace_back("LANGUAGE", "C");
    return options;
}

}  // namespace xlatsrc::test
