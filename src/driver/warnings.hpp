// Warnings of runs that would otherwise succeed silently with a wrong
// result: the input, or the locale it is read in, is not what it seems.
#pragma once

#include <string>
#include <vector>

#include "driver/run.hpp"
#include "text/encoding.hpp"
#include "text/locale.hpp"
#include "translate/reading_warnings.hpp"

namespace xlatsrc {

// Warns of a locale name in the environment that the registry cannot
// resolve: the run reads its input in the "C" locale instead.
void warn_of_unknown_locale(const run_context& context, const locale_info& startup);

// Prints `warnings` of how `input_path` was read; `console` is the encoding
// of the names on standard error.
void warn_of_reading(const run_context& context, const encoding& console, const std::string& input_path,
                     const std::vector<reading_warning>& warnings);

}  // namespace xlatsrc
