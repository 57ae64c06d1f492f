#include "driver/warnings.hpp"

#include <algorithm>

#include "tables/definition_path.hpp"
#include "driver/diagnostic.hpp"
#include "platform/platform.hpp"
#include "text/decoder.hpp"
#include "text/malformed_text.hpp"

namespace xlatsrc {

namespace {

// "LC_ALL=ru_RU" for a variable, "the ANSI code page 1251" otherwise.
std::string locale_setting(const run_context& context) {
    const std::string& origin = context.locale_origin;
    const std::string& name = context.environment.default_name;
    if (origin.starts_with("LC_") || origin == "LANG") return origin + "=" + name;
    return origin + " " + (name.starts_with('.') ? name.substr(1) : name);
}

}  // namespace

void warn_of_unknown_locale(const run_context& context, const locale_info& startup) {
    const std::string& name = context.environment.default_name;
    if (name.empty() || startup.name == name) return;
    print_diagnostic(context.errors, platform::file_name_encoding(*startup.enc), "warning",
                     {"", 0, 0,
                      locale_setting(context) +
                          " names no locale that xlatsrc knows, so the input is read in the C locale "
                          "and words with letters beyond ASCII are not translated; set it to a locale "
                          "such as C.UTF-8 or ru_RU.CP1251"});
}

void warn_of_other_encoding(const run_context& context, const std::string& input_path,
                            const encoding& enc, std::string_view first_bytes) {
    const bool windows = native_path_style == path_style::windows;
    if (first_bytes.find('\0') != std::string_view::npos) {
        print_diagnostic(context.errors, platform::file_name_encoding(enc), "warning",
                         {input_path, 0, 0,
                          "the input holds zero bytes, as UTF-16 text without its byte-order mark "
                          "does: save it as UTF-8, or as UTF-16 with its mark"});
        return;
    }
    if (enc.kind != encoding_kind::single_byte && enc.kind != encoding_kind::double_byte) return;
    input_decoder utf8(utf8_encoding());
    std::u16string units(first_bytes.size() + input_decoder::extra_units, u'\0');
    const bool valid = utf8.decode({reinterpret_cast<const unsigned char*>(first_bytes.data()),
                                    first_bytes.size()},
                                   units.data())
                           .valid;
    const bool multibyte = std::any_of(first_bytes.begin(), first_bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!valid || !multibyte) return;
    print_diagnostic(
        context.errors, platform::file_name_encoding(enc), "warning",
        {input_path, 0, 0,
         "the input looks like UTF-8 but is read in " + std::string(enc.name) + " (" + locale_setting(context) +
             "), which turns each of its letters into two or more others" +
             (windows ? ": save it as UTF-8 with a byte-order mark (UTF-8 with BOM)"
                      : ": run with LC_ALL=C.UTF-8")});
}

void warn_of_high_bytes(const run_context& context, const encoding& console, const std::string& input_path,
                        const high_byte_watch& watch) {
    const std::string setting =
        context.locale_origin.empty() ? "none of LC_ALL, LC_CTYPE, LANG is set" : locale_setting(context);
    print_diagnostic(context.errors, console, "warning",
                     {input_path, watch.line(), watch.column(),
                      "the input holds bytes above 0x7F (the first " +
                          hex_bytes(std::string(1, static_cast<char>(watch.byte()))) +
                          "), read in the C locale (" + setting +
                          "), where they are no letters: the words that hold them are not translated; "
                          "set LC_ALL to the encoding the file is saved in, for example LC_ALL=C.UTF-8"});
}

}  // namespace xlatsrc
