#include "driver/run.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "driver/definition_path.hpp"
#include "driver/diagnostic.hpp"
#include "driver/input_diagnosis.hpp"
#include "driver/input_file.hpp"
#include "driver/output_file.hpp"
#include "driver/platform.hpp"
#include "driver/up_to_date.hpp"
#include "tables/definition_reader.hpp"
#include "tables/rule_index.hpp"
#include "translate/scanner.hpp"
#include "text/char_class.hpp"
#include "text/decoder.hpp"
#include "text/located_error.hpp"
#include "text/malformed_text.hpp"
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
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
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

// The system's reason for the failure of a call on `path`, taken right after
// it. A directory is named as such, which some systems say in other words.
std::string failure_reason(const std::string& path, std::string reason) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return "Is a directory";
    return reason;
}

std::string failure_reason(const std::string& path) {
    return failure_reason(path, platform::last_error_text());
}

// Where the definition file was looked for, and where it was found.
struct definition_search {
    std::string name;
    std::vector<std::pair<std::string, std::string>> tried;  // path, why it did not open
    std::optional<std::string> found;
};

// Opens the first of the definition name's places that can be opened.
definition_search open_definition(input_file& definition, const std::vector<std::string>& args) {
    definition_search search{args.size() == 4 ? args[3] : "default.def", {}, std::nullopt};
    for (std::string& path : definition_candidates(args[0], search.name, platform::executable_path(),
                                                   native_path_style)) {
        if (definition.open(path)) {
            search.found = std::move(path);
            break;
        }
        std::string reason = failure_reason(path);
        search.tried.emplace_back(std::move(path), std::move(reason));
    }
    return search;
}

// The definition files of the installed data directory, "ar.def, el.def";
// empty when there is none.
std::string installed_definitions() {
    const auto executable = platform::executable_path();
    if (!executable) return "";
    const auto directory = installed_definition_path(*executable, "", native_path_style);
    if (!directory) return "";
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(*directory, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->path().extension() == ".def") names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

diagnostic missing_definition(const definition_search& search) {
    std::string text = "no definition file of this name; tried ";
    for (std::size_t i = 0; i < search.tried.size(); ++i) {
        if (i != 0) text += ", ";
        text += search.tried[i].first + " (" + search.tried[i].second + ")";
    }
    if (const std::string installed = installed_definitions(); !installed.empty())
        text += "; the installed definition files are " + installed;
    return {search.name, 0, 0, text};
}

// Runs a step that reads the definition file, giving its failures the
// definition file's place.
template <typename Step>
auto reading_definition(const std::string& path, const input_file& file, Step step) {
    try {
        return step();
    } catch (const located_error& failure) {
        throw run_failure(failure.what(), {path, failure.line(), failure.column(), failure.detail()});
    } catch (const std::runtime_error& failure) {
        throw run_failure(failure.what(), {path, 0, 0, "cannot read the definition file: " +
                                                           failure_reason(path, file.read_error())});
    }
}

// Standard output, written directly.
class standard_output_sink final : public byte_sink {
public:
    bool write(std::string_view bytes) override {
        return platform::write_all(platform::standard_output(), bytes);
    }
};

// Passes writes on, keeping the system's reason for the first that failed.
class recording_sink final : public byte_sink {
public:
    explicit recording_sink(byte_sink& inner) : inner_(&inner) {}
    bool write(std::string_view bytes) override {
        if (inner_->write(bytes)) return true;
        if (error_.empty()) error_ = platform::last_error_text();
        return false;
    }
    const std::string& error() const { return error_; }

private:
    byte_sink* inner_;
    std::string error_;
};

// Passes reads on, noting where the first byte above 0x7F is: the "C" locale
// takes such bytes for no letter, so the words that hold them stay as they are.
class high_byte_watch final : public byte_source {
public:
    explicit high_byte_watch(byte_source& inner) : inner_(&inner) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        const auto count = inner_->read(buffer);
        if (count && !found_) look_at(buffer.first(*count));
        return count;
    }
    bool found() const { return found_; }
    std::uint64_t line() const { return line_; }
    std::uint64_t column() const { return column_; }
    unsigned char byte() const { return byte_; }

private:
    void look_at(std::span<const unsigned char> bytes) {
        for (const unsigned char b : bytes) {
            if (b >= 0x80) {
                found_ = true;
                byte_ = b;
                return;
            }
            if (b == '\n' || (b == '\r')) {
                if (!(b == '\n' && after_cr_)) ++line_;
                column_ = 1;
            } else {
                ++column_;
            }
            after_cr_ = b == '\r';
        }
    }

    byte_source* inner_;
    bool found_ = false;
    bool after_cr_ = false;
    unsigned char byte_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t column_ = 1;
};

// "LC_ALL=ru_RU" for a variable, "the ANSI code page 1251" otherwise.
std::string locale_setting(const run_context& context) {
    const std::string& origin = context.locale_origin;
    const std::string& name = context.environment.default_name;
    if (origin.starts_with("LC_") || origin == "LANG") return origin + "=" + name;
    return origin + " " + (name.starts_with('.') ? name.substr(1) : name);
}

// Warns of a locale name in the environment that the registry cannot
// resolve: the run reads its input in the "C" locale instead.
void warn_of_unknown_locale(const run_context& context, const locale_info& startup) {
    const std::string& name = context.environment.default_name;
    if (name.empty() || startup.name == name) return;
    print_diagnostic(context.errors, "warning",
                     {"", 0, 0,
                      locale_setting(context) +
                          " names no locale that xlatsrc knows, so the input is read in the C locale "
                          "and words with letters beyond ASCII are not translated; set it to a locale "
                          "such as C.UTF-8 or ru_RU.CP1251"});
}

// Warns of an input whose first bytes show that it is not text of the
// encoding it is read in: zero bytes, as UTF-16 without its mark holds; or
// UTF-8 characters, every byte above 0x7F in them, read in a code page, in
// which each of their bytes would be a character of its own.
void warn_of_other_encoding(const run_context& context, const std::string& input_path,
                            const encoding& enc, std::string_view first_bytes) {
    const bool windows = native_path_style == path_style::windows;
    if (first_bytes.find('\0') != std::string_view::npos) {
        print_diagnostic(context.errors, "warning",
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
        context.errors, "warning",
        {input_path, 0, 0,
         "the input looks like UTF-8 but is read in " + std::string(enc.name) + " (" + locale_setting(context) +
             "), which turns each of its letters into two or more others" +
             (windows ? ": save it as UTF-8 with a byte-order mark (UTF-8 with BOM)"
                      : ": run with LC_ALL=C.UTF-8")});
}

void warn_of_high_bytes(const run_context& context, const std::string& input_path,
                        const high_byte_watch& watch) {
    const std::string setting =
        context.locale_origin.empty() ? "none of LC_ALL, LC_CTYPE, LANG is set" : locale_setting(context);
    print_diagnostic(context.errors, "warning",
                     {input_path, watch.line(), watch.column(),
                      "the input holds bytes above 0x7F (the first " +
                          hex_bytes(std::string(1, static_cast<char>(watch.byte()))) +
                          "), read in the C locale (" + setting +
                          "), where they are no letters: the words that hold them are not translated; "
                          "set LC_ALL to the encoding the file is saved in, for example LC_ALL=C.UTF-8"});
}

// Steps from the "Processing: " line to the "Generated: " line; throws on
// failure. Everything it opens is closed, and an uncommitted output removed,
// before the exception leaves it.
void translate_file(const std::vector<std::string>& args, const locale_info& startup,
                    const run_context& context, const console& out, input_file& definition,
                    const definition_search& search) {
    const std::string& input_path = args[1];
    const std::string& output_path = args[2];
    out.progress("Processing: " + input_path);

    if (!search.found) throw run_failure("Cannot open definition file", missing_definition(search));
    const std::string& definition_path = *search.found;
    // Thousands of rules fill megabytes of tables, whose pages are cheaper
    // to come by in large pages.
    if (definition.size().value_or(0) >= large_definition_bytes) platform::prefer_large_pages();
    definition_stream definition_text =
        reading_definition(definition_path, definition, [&] { return definition_stream(definition); });
    const narrow_encoder startup_encoder(*startup.enc);
    const locale_info definition_locale = reading_definition(definition_path, definition, [&] {
        return read_definition_header(definition_text, startup_encoder, context.environment);
    });

    input_file input;
    if (input_path == "-")
        input.open_standard_input();
    else if (!input.open(input_path))
        throw run_failure("Cannot open input file",
                          {input_path, 0, 0, "cannot open the input file: " + failure_reason(input_path)});
    output_file file;
    standard_output_sink standard_output;
    if (output_path != "-" && !file.create(output_path))
        throw run_failure("Cannot create output file", {output_path, 0, 0,
                                                         "cannot create the output file: " +
                                                             failure_reason(output_path)});
    recording_sink output(output_path == "-" ? static_cast<byte_sink&>(standard_output) : file);
    const auto write_failure = [&](std::string reason) {
        return run_failure("Cannot write to output file",
                           {output_path, 0, 0, "cannot write to the output file: " + reason});
    };

    // Most definitions write the environment's own encoding: its table then
    // serves both conversions.
    std::optional<narrow_encoder> definition_encoder;
    const narrow_encoder& encoder = definition_locale.enc == startup.enc
                                        ? startup_encoder
                                        : definition_encoder.emplace(*definition_locale.enc);
    char_table chars;
    word_table words;
    reading_definition(definition_path, definition, [&] {
        read_definition_rules(definition_text, encoder, chars, words, &startup_encoder);
    });
    const rule_index rules(chars, words);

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
    } catch (const std::runtime_error& failure) {
        if (!output.error().empty()) throw write_failure(output.error());
        if (std::string_view(failure.what()) != "Cannot read from input file") throw;
        if (!input.read_error().empty())
            throw run_failure(failure.what(),
                              {input_path, 0, 0, "cannot read the input file: " +
                                                     failure_reason(input_path, input.read_error())});
        throw run_failure(failure.what(), diagnose_malformed_input(input_path, reading));
    }
    if (output_path != "-" && !file.commit()) throw write_failure(platform::last_error_text());
    // Warnings of a run that has succeeded; a failure says what it has to.
    if (text.mark() == byte_order_mark::none) {
        warn_of_unknown_locale(context, startup);
        warn_of_other_encoding(context, input_path, *startup.enc, text.first_bytes());
    }
    if (watch.found()) warn_of_high_bytes(context, input_path, watch);
    out.progress("Generated: " + output_path);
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
    try {
        // The definition file that the run would use counts for the
        // up-to-date rule; when there is none, the input alone does.
        input_file definition;
        const definition_search search = open_definition(definition, args);
        if (is_up_to_date(args[1], args[2], search.found)) return 0;
        translate_file(args, startup, context, out, definition, search);
        return 0;
    } catch (const run_failure& failure) {
        out.always(failure.what());
        print_diagnostic(context.errors, "error", failure.where());
        return 1;
    } catch (const std::exception& failure) {
        out.always(failure.what());
        print_diagnostic(context.errors, "error", {"", 0, 0, std::string("the run failed: ") + failure.what()});
        return 1;
    }
}

}  // namespace xlatsrc
