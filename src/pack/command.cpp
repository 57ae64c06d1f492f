#include "pack/command.hpp"

#include <algorithm>

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "pack/check.hpp"
#include "pack/derived_packs.hpp"
#include "pack/pack_file.hpp"
#include "pack/word_list.hpp"
#include "platform/console.hpp"
#include "platform/failure_reason.hpp"
#include "platform/output_file.hpp"
#include "platform/platform.hpp"
#include "messages/messages.hpp"
#include "tables/definition_path.hpp"
#include "text/shown_on_terminal.hpp"

namespace xlatsrc {

namespace {

constexpr const char* usage =
    "Usage:\n"
    "  xlatsrc-pack check FILE...\n"
    "  xlatsrc-pack reverse FILE [-o OUTPUT]\n"
    "  xlatsrc-pack convert FROM TO [-o OUTPUT]\n"
    "  xlatsrc-pack word-lists [--check] README\n";

constexpr const char* help =
    "xlatsrc-pack checks, reverses and converts xlatsrc definition files.\n\n"
    "  check FILE...          report every rule that never applies or will surprise,\n"
    "                         as FILE:LINE: warning|error: ...; status 1 on errors\n"
    "  reverse FILE           the pack's reverse: English words into native ones\n"
    "  convert FROM TO        a definition file that turns sources written with pack\n"
    "                         FROM into sources written with pack TO\n"
    "  word-lists README      rewrite the word lists between the marker lines\n"
    "                         \"<!-- word list: LANG.def -->\" and \"<!-- end of word list -->\"\n"
    "                         from the packs beside README; --check: status 1 when they differ\n"
    "  -o OUTPUT              write there (replaced only when all went well), not to\n"
    "                         standard output\n";

struct failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command line that is wrong: the usage, printed as it is.
struct usage_error : failure {
    usage_error() : failure(usage) {}
};

std::string read_text(const std::string& path) {
    try {
        return read_file_bytes(path);
    } catch (const std::runtime_error& error) {
        throw failure(path + ": error: " + error.what());
    }
}

// Writes `text` to `path` as xlatsrc writes its output (replaced only when
// all is written, a device in place, a link's target); "-" or empty: to `out`.
void write_result(const std::string& path, const std::string& text, std::FILE* out, const messages& language) {
    if (path.empty() || path == "-") {
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
            throw failure("xlatsrc-pack: " + language.translated("cannot write to standard output"));
        return;
    }
    output_file file;
    if (!file.create(path) || !file.write(text) || !file.commit())
        throw failure(path + ": error: " + language.translated("cannot write the file") + ": " + failure_reason(path));
}

// The pack that a user names: the path as given, else the installed pack
// of that name, as xlatsrc-cc finds it; `path` says which was read. Throws
// std::runtime_error as load_pack_file does, saying where it looked for a
// pack that is nowhere.
pack_file load_named_pack(const std::string& program, const std::string& name, std::string& path) {
    const auto places = named_definition_candidates(program, name, platform::executable_path(), native_path_style);
    const auto found = std::find_if(places.begin(), places.end(),
                                    [](const std::string& place) { return platform::is_regular_file(place); });
    path = found != places.end() ? *found : name;
    try {
        return load_pack_file(path);
    } catch (const std::runtime_error& error) {
        if (found != places.end() || places.size() == 1) throw;
        std::string looked;
        for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
        throw std::runtime_error(std::string(error.what()) + " (looked for " + looked + ")");
    }
}

// A pack that loads, read by `load` (which names the file it read in
// `path`): one that a load would stop in is refused.
template <class Load>
pack_file loadable(const std::string& name, Load load) {
    pack_file pack;
    std::string path = name;
    try {
        pack = load(path);
    } catch (const std::runtime_error& error) {
        throw failure(name + ": error: " + error.what());
    }
    if (pack.fault)
        throw failure(path + ":" + std::to_string(pack.fault->line) + ": error: " + pack.fault->reason);
    return pack;
}

// The pack at `path` itself.
pack_file loadable_pack(const std::string& path) {
    return loadable(path, [](const std::string& at) { return load_pack_file(at); });
}

// The pack that a user names, found as load_named_pack finds it.
pack_file loadable_pack(const std::string& program, const std::string& name) {
    return loadable(name, [&](std::string& path) { return load_named_pack(program, name, path); });
}


// Takes "-o OUTPUT" from the arguments after the subcommand.
std::string take_output(std::vector<std::string>& operands) {
    std::string output;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (operands[i] != "-o") continue;
        if (i + 1 == operands.size()) throw usage_error();
        output = operands[i + 1];
        operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i),
                       operands.begin() + static_cast<std::ptrdiff_t>(i + 2));
        break;
    }
    return output;
}

// Every line names files and may quote a pack's keys, values and locale
// name (in a fault's reason): on a terminal their controls are escaped, so
// that a downloaded pack cannot rewrite what the check shows.
void print(std::FILE* stream, std::string_view line) {
    platform::write_console_line(stream, shown_on_terminal(platform::is_terminal(stream), line, utf8_encoding()),
                                 platform::pipe_encoding::utf8);
}

// The diagnostics are the check's result: they go to `out`.
int check(const std::string& program, const std::vector<std::string>& files, std::FILE* out) {
    bool errors = false;
    for (const std::string& name : files) {
        pack_file pack;
        std::string path;
        try {
            pack = load_named_pack(program, name, path);
        } catch (const std::runtime_error& error) {
            print(out, name + ": error: " + error.what());
            errors = true;
            continue;
        }
        for (const diagnostic& d : check_pack(pack)) {
            print(out, format_diagnostic(path, d));
            errors = errors || d.level == severity::error;
        }
    }
    return errors ? 1 : 0;
}

int word_lists(std::vector<std::string> operands, std::FILE* out, const messages& language) {
    bool check_only = false;
    if (!operands.empty() && operands[0] == "--check") {
        check_only = true;
        operands.erase(operands.begin());
    }
    if (operands.size() != 1) throw usage_error();
    const std::string& readme = operands[0];
    const std::string directory = readme.substr(0, readme.size() - platform::base_name(readme).size());
    const std::string text = read_text(readme);
    std::string updated;
    try {
        updated = update_word_lists(
            text, [&](const std::string& name) { return loadable_pack(directory + name); });
    } catch (const failure&) {
        throw;
    } catch (const std::runtime_error& error) {
        throw failure(readme + ":" + error.what());
    }
    if (updated == text) return 0;
    if (check_only) {
        print(out, readme + ": error: the word lists are not those of the packs; run xlatsrc-pack word-lists " +
                       readme);
        return 1;
    }
    write_result(readme, updated, nullptr, language);
    return 0;
}

int dispatch(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const messages& language) {
    if (args.size() < 2) throw usage_error();
    const std::string& command = args[1];
    std::vector<std::string> operands(args.begin() + 2, args.end());
    if (command == "--help" || command == "-h") {
        std::fputs(help, out);
        std::fputs(usage, out);
        return 0;
    }
    if (command == "--version") {
        print(out, "xlatsrc-pack 1.0");
        return 0;
    }
    if (command == "check") {
        if (operands.empty()) throw usage_error();
        return check(args[0], operands, out);
    }
    if (command == "word-lists") return word_lists(operands, out, language);
    const std::string output = take_output(operands);
    if (command == "reverse" && operands.size() == 1) {
        const pack_file pack = loadable_pack(args[0], operands[0]);
        std::vector<diagnostic> notes;
        const std::string text = reverse_pack(pack, platform::base_name(operands[0]), notes);
        for (const diagnostic& d : notes) print(err, format_diagnostic(operands[0], d));
        write_result(output, text, out, language);
        return 0;
    }
    if (command == "convert" && operands.size() == 2) {
        const pack_file from = loadable_pack(args[0], operands[0]), to = loadable_pack(args[0], operands[1]);
        write_result(output, convert_pack(from, platform::base_name(operands[0]), to, platform::base_name(operands[1])),
                     out, language);
        return 0;
    }
    throw usage_error();
}

}  // namespace

int run_pack_command(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                     const messages& language) {
    try {
        return dispatch(args, out, err, language);
    } catch (const usage_error&) {
        std::fputs(usage, err);
        std::fflush(err);
    } catch (const failure& error) {
        print(err, error.what());
    } catch (const std::bad_alloc&) {
        std::fputs("xlatsrc-pack: out of memory\n", err);  // in English: translating takes memory
    } catch (const std::exception& error) {
        print(err, std::string("xlatsrc-pack: ") + error.what());
    }
    return 1;
}

}  // namespace xlatsrc
