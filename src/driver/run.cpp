#include "driver/run.hpp"

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "driver/definition_search.hpp"
#include "driver/diagnostic.hpp"
#include "platform/console.hpp"
#include "platform/failure_reason.hpp"
#include "driver/console_name.hpp"
#include "driver/input_file.hpp"
#include "platform/output_file.hpp"
#include "driver/output_sinks.hpp"
#include "platform/platform.hpp"
#include "driver/up_to_date.hpp"
#include "driver/warnings.hpp"
#include "tables/definition_loader.hpp"
#include "tables/rule_index.hpp"
#include "translate/scanner.hpp"
#include "translate/unreadable_input.hpp"
#include "text/char_class.hpp"
#include "text/located_error.hpp"
#include "text/narrow.hpp"
#include "text/unmarked_source.hpp"

namespace xlatsrc {

namespace {

// A definition file of this size holds several thousand rules; the language
// packs hold a few hundred, in a few kilobytes.
constexpr std::uint64_t large_definition_bytes = 128 * 1024;

constexpr std::string_view help_text =
    "Usage: xlatsrc input_file output_file [def_file_name]\n"
    "Translates C/C++ source written in any language into standard C/C++.\n"
    "\n"
    "  input_file     the source, read in the encoding of the locale (LC_ALL, LC_CTYPE,\n"
    "                 LANG; on Windows the ANSI code page), or of its byte-order mark;\n"
    "                 - reads standard input\n"
    "  output_file    the translation, in the encoding that line 2 of the definition\n"
    "                 file names; - writes standard output (the console lines then go\n"
    "                 to standard error)\n"
    "  def_file_name  the definition file, default.def when left out: looked for beside\n"
    "                 the program, in the installed data directory, then in the\n"
    "                 current directory\n"
    "\n"
    "Nothing is done when the output is not older than the input and the definition\n"
    "file. XLATSRC_QUIET=1 leaves out the banner and the progress lines.\n"
    "  --help     prints this text\n"
    "  --version  prints the version\n"
    "See the manual page xlatsrc(1).\n";

void print_line(std::FILE* stream, std::string_view text) {
    platform::write_console_line(stream, text, platform::pipe_encoding::ansi_code_page);
}

// The console lines of a run; the banner and the progress lines only when
// the run is not quiet.
struct console {
    std::FILE* stream;
    bool quiet;
    void progress(std::string_view text) const {
        if (!quiet) print_line(stream, text);
    }
    void always(std::string_view text) const { print_line(stream, text); }
};

// The words of a diagnostic in the user's language, in the encoding of
// the lines on standard error.
class wording {
public:
    wording(const messages& language, const encoding& errors) : language_(language), errors_(errors) {}
    // `english` translated, then ": " and `reason` when there is one.
    std::string operator()(std::string_view english, std::string_view reason = {}) const {
        std::string text = in_encoding(language_.translated(english), errors_);
        if (!reason.empty()) text.append(": ").append(reason);
        return text;
    }
    // `text` translated; its words that are no template stay as they came.
    std::string operator()(const message_text& text) const { return language_.shown(text, errors_); }

private:
    const messages& language_;
    const encoding& errors_;
};

// Runs a step that reads the definition file, giving its failures the
// definition file's place.
template <typename Step>
auto reading_definition(const std::string& path, const input_file& file, const wording& said, Step step) {
    try {
        return step();
    } catch (const located_error& failure) {
        throw run_failure(failure.what(), {path, failure.line(), failure.column(), said(failure.words())});
    } catch (const definition_read_error& failure) {
        const std::string& reason = failure.reason().empty() ? file.read_error() : failure.reason();
        throw run_failure(failure.what(),
                          {path, 0, 0, said("cannot read the definition file", failure_reason(path, reason))});
    } catch (const std::runtime_error& failure) {
        throw run_failure(failure.what(), {path, 0, 0, said("cannot read the definition file",
                                                            failure_reason(path, file.read_error()))});
    }
}

// The diagnostic of an input that is no text as `reading` reads it, its
// place counted in the file read again ("-" cannot be).
diagnostic unreadable_input(const std::string& path, const unreadable_text& failure, const input_reading& reading,
                            const wording& said) {
    input_file again;
    std::optional<unmarked_source> text;
    if (path != "-" && again.open(path)) text.emplace(again);
    const unreadable_report report = describe_unreadable(failure, reading, text ? &*text : nullptr);
    return {path, report.line, report.column, said(report.text)};
}

// Steps from the "Processing: " line to the "Generated: " line; throws on
// failure. Everything it opens is closed, and an uncommitted output removed,
// before the exception leaves it.
void translate_file(const std::vector<std::string>& args, const locale_info& startup,
                    const run_context& context, const console& out, input_file& definition,
                    const definition_search& search, const wording& said) {
    const std::string& input_path = args[1];
    const std::string& output_path = args[2];
    const console_names shown(platform::is_terminal(out.stream), platform::file_name_encoding(*startup.enc));
    out.progress("Processing: " + shown(input_path));

    if (!search.found) throw run_failure("Cannot open definition file", missing_definition(search, said));
    const std::string& definition_path = *search.found;
    // Thousands of rules fill megabytes of tables, whose pages are cheaper
    // to come by in large pages.
    if (definition.size().value_or(0) >= large_definition_bytes) platform::prefer_large_pages();
    // Refused before a byte is read where the size tells it already.
    std::optional<definition_loader> loader;
    reading_definition(definition_path, definition, said, [&] { loader.emplace(definition, definition.size()); });
    const narrow_encoder startup_encoder(*startup.enc);
    const locale_info definition_locale = reading_definition(definition_path, definition, said, [&] {
        return loader->read_header(startup_encoder, context.environment);
    });

    input_file input;
    if (input_path == "-")
        input.open_standard_input();
    else if (!input.open(input_path))
        throw run_failure("Cannot open input file",
                          {input_path, 0, 0, said("cannot open the input file", failure_reason(input_path))});
    output_file file;
    standard_output_sink standard_output;
    if (output_path != "-" && !file.create(output_path))
        throw run_failure("Cannot create output file",
                          {output_path, 0, 0, said("cannot create the output file", failure_reason(output_path))});
    recording_sink output(output_path == "-" ? static_cast<byte_sink&>(standard_output) : file);
    const auto write_failure = [&](std::string reason) {
        return run_failure("Cannot write to output file",
                           {output_path, 0, 0, said("cannot write to the output file", reason)});
    };

    // Most definitions write the environment's own encoding: its table then
    // serves both conversions.
    std::optional<narrow_encoder> definition_encoder;
    const narrow_encoder& encoder = definition_locale.enc == startup.enc
                                        ? startup_encoder
                                        : definition_encoder.emplace(*definition_locale.enc);
    reading_definition(definition_path, definition, said, [&] { loader->read_rules(encoder, &startup_encoder); });
    const rule_index& rules = loader->rules();

    // A byte-order mark says the input's encoding whatever the locale; the
    // output keeps it where it is UTF-8, as compilers on Windows read it.
    unmarked_source text(input);
    const input_reading reading{text.mark() == byte_order_mark::none ? startup.enc : &utf8_encoding(),
                                text.mark(), context.environment.default_name, context.locale_origin};
    if (text.mark() != byte_order_mark::none && definition_locale.enc->kind == encoding_kind::utf8 &&
        !output.write("\xEF\xBB\xBF"))
        throw write_failure(output.error());
    high_byte_watch watch(text);
    const bool watching = reading.enc->kind == encoding_kind::c;
    try {
        scan_source(watching ? static_cast<byte_source&>(watch) : text, *reading.enc, output, rules,
                    char_classes(definition_locale), encoder);
    } catch (const unreadable_text& failure) {
        if (!output.error().empty()) throw write_failure(output.error());
        throw run_failure(failure.what(), unreadable_input(input_path, failure, reading, said));
    } catch (const std::runtime_error& failure) {
        if (!output.error().empty()) throw write_failure(output.error());
        if (std::string_view(failure.what()) != "Cannot read from input file") throw;
        throw run_failure(failure.what(), {input_path, 0, 0, said("cannot read the input file",
                                                                  failure_reason(input_path, input.read_error()))});
    }
    if (output_path != "-" && !file.commit()) throw write_failure(platform::last_error_text());
    // Warnings of a run that has succeeded; a failure says what it has to.
    if (text.mark() == byte_order_mark::none) warn_of_unknown_locale(context, startup);
    warn_of_reading(context, platform::file_name_encoding(*startup.enc), input_path,
                    reading_warnings(reading, text.first_bytes(), watch.found()));
    out.progress("Generated: " + shown(output_path));
}

bool is_option(const std::vector<std::string>& args, std::string_view option) {
    return args.size() == 2 && args[1] == option;
}

}  // namespace

int run(const std::vector<std::string>& args, const run_context& context) {
    const locale_info startup = select_locale("", context.environment);
    if (is_option(args, "--help")) {
        std::fwrite(help_text.data(), 1, help_text.size(), context.console);
        std::fflush(context.console);
        return 0;
    }
    if (is_option(args, "--version")) {
        print_line(context.console, "xlatsrc 1.0");
        return 0;
    }
    // A translation on standard output keeps it clean of the console lines.
    const bool to_standard_output = (args.size() == 3 || args.size() == 4) && args[2] == "-";
    const console out{to_standard_output ? context.errors : context.console, context.quiet};
    out.progress("xlatsrc C/C++ preprocessor v1.0");
    out.progress("Translates C/C++ source written in any language into standard C/C++.");
    out.progress("");
    if (args.size() != 3 && args.size() != 4) {
        out.always("Usage:");
        out.always("xlatsrc.exe input_file output_file [def_file_name]");
        return 1;
    }
    const encoding& errors_encoding = platform::file_name_encoding(*startup.enc);
    const wording said(context.language, errors_encoding);
    try {
        // The definition file that the run would use counts for the
        // up-to-date rule; when there is none, the input alone does.
        input_file definition;
        const definition_search search =
            open_definition(definition, args[0], args.size() == 4 ? args[3] : "default.def");
        if (is_up_to_date(args[1], args[2], search.found)) return 0;
        translate_file(args, startup, context, out, definition, search, said);
        return 0;
    } catch (const run_failure& failure) {
        out.always(failure.what());
        print_diagnostic(context.errors, errors_encoding, "error", failure.where());
        return 1;
    } catch (const std::bad_alloc&) {
        // Memory ran out outside the definition file's loading, which says so in its own words.
        out.always("Not enough memory");
        print_diagnostic(context.errors, errors_encoding, "error", {"", 0, 0, said("the run ran out of memory")});
        return 1;
    } catch (const std::exception& failure) {
        out.always(failure.what());
        print_diagnostic(context.errors, errors_encoding, "error",
                         {"", 0, 0, said("the run failed", failure.what())});
        return 1;
    }
}

}  // namespace xlatsrc
