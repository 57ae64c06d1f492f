#include "driver/run.hpp"

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "driver/console_name.hpp"
#include "driver/definition_path.hpp"
#include "driver/input_file.hpp"
#include "driver/output_file.hpp"
#include "driver/platform.hpp"
#include "driver/up_to_date.hpp"
#include "tables/definition_reader.hpp"
#include "tables/rule_index.hpp"
#include "translate/scanner.hpp"
#include "text/char_class.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

namespace {

// A definition file of this size holds several thousand rules; the language
// packs hold a few hundred, in a few kilobytes.
constexpr std::uint64_t large_definition_bytes = 128 * 1024;

void print_line(std::FILE* console, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), console);
    std::fputc('\n', console);
    std::fflush(console);
}

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// Opens the first of the definition name's places that can be opened: beside
// the program, then in the installed data directory.
bool open_definition(input_file& definition, const std::vector<std::string>& args) {
    const std::string_view name = args.size() == 4 ? std::string_view(args[3]) : "default.def";
    for (const std::string& path :
         definition_candidates(args[0], name, platform::executable_path(), native_path_style))
        if (definition.open(path)) return true;
    return false;
}

// Steps from the up-to-date rule to the "Generated: " line; throws on failure.
// Everything it opens is closed, and an uncommitted output removed, before
// the exception leaves it.
void translate_file(const std::vector<std::string>& args, const locale_info& startup,
                    const locale_environment& environment, std::FILE* console) {
    const std::string& input_path = args[1];
    const std::string& output_path = args[2];
    const console_names shown(platform::is_terminal(console), *startup.enc);
    print_line(console, "Processing: " + shown(input_path));

    input_file definition;
    if (!open_definition(definition, args)) fail("Cannot open definition file");
    // Thousands of rules fill megabytes of tables, whose pages are cheaper
    // to come by in large pages.
    if (definition.size().value_or(0) >= large_definition_bytes) platform::prefer_large_pages();
    definition_stream definition_text(definition);
    const narrow_encoder startup_encoder(*startup.enc);
    const locale_info definition_locale =
        read_definition_header(definition_text, startup_encoder, environment);

    input_file input;
    if (!input.open(input_path)) fail("Cannot open input file");
    output_file output;
    if (!output.create(output_path)) fail("Cannot create output file");

    // Most definitions write the environment's own encoding: its table then
    // serves both conversions.
    std::optional<narrow_encoder> definition_encoder;
    const narrow_encoder& encoder = definition_locale.enc == startup.enc
                                        ? startup_encoder
                                        : definition_encoder.emplace(*definition_locale.enc);
    char_table chars;
    word_table words;
    read_definition_rules(definition_text, encoder, chars, words);
    const rule_index rules(chars, words);

    scan_source(input, *startup.enc, output, rules, char_classes(definition_locale), encoder);
    if (!output.commit()) fail("Cannot write to output file");
    print_line(console, "Generated: " + shown(output_path));
}

}  // namespace

int run(const std::vector<std::string>& args, const locale_environment& environment,
        std::FILE* console) {
    const locale_info startup = select_locale("", environment);
    print_line(console, "xlatsrc C/C++ preprocessor v1.0");
    print_line(console, "Translates C/C++ source written in any language into standard C/C++.");
    print_line(console, "");
    if (args.size() != 3 && args.size() != 4) {
        print_line(console, "Usage:");
        print_line(console, "xlatsrc.exe input_file output_file [def_file_name]");
        return 1;
    }
    try {
        if (is_up_to_date(args[1], args[2])) return 0;
        translate_file(args, startup, environment, console);
        return 0;
    } catch (const std::bad_alloc&) {
        // Memory ran out outside the definition file's loading, which says so in its own words.
        print_line(console, "Not enough memory");
        return 1;
    } catch (const std::exception& failure) {
        print_line(console, failure.what());
        return 1;
    }
}

}  // namespace xlatsrc
