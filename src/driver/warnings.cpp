/*
 * Prints the warnings about how input was read, in the reader's language and in the encoding of
 * standard error. Both functions hand finished text to print_diagnostic, one for the startup
 * locale, the other for each warning of an input.
 */
#include "driver/warnings.hpp"

#include "driver/diagnostic.hpp"
#include "platform/platform.hpp"

namespace xlatsrc {

void warn_of_unknown_locale(const run_context& context, const locale_info& startup) {
    const std::string& name = context.environment.default_name;
    // An empty name means that the environment asks for nothing; equal names mean that the startup
    // locale is the one asked for.
    if (name.empty() || startup.name == name) return;
    const input_reading reading{startup.enc, byte_order_mark::none, name, context.locale_origin};
    const encoding& console = platform::file_name_encoding(*startup.enc);
    const std::string text = context.language.translated(
        "{1} names no locale that xlatsrc knows, so the input is read in the C locale and words with letters "
        "beyond ASCII are not translated; set it to a locale such as C.UTF-8 or ru_RU.CP1251",
        {locale_setting(reading)});
    // The empty path and zero position stand for a warning tied to no source line.
    print_diagnostic(context.errors, console, "warning", {"", 0, 0, in_encoding(text, console)});
}

void warn_of_reading(const run_context& context, const encoding& console, const std::string& input_path,
                     const std::vector<reading_warning>& warnings) {
    for (const reading_warning& warning : warnings)
        print_diagnostic(context.errors, console, "warning", 
                         {input_path, warning.line, warning.column,
                          context.language.shown(warning.text, console)});
}

}  // namespace xlatsrc
