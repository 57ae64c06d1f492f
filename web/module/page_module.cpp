// The page's WebAssembly entry points: xlatsrc's own run on files of the
// module's memory file system, and a compile's translation with the mapper
// that gives the compiler's diagnostics back in the pupil's words.
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <emscripten/bind.h>

#include "driver/run.hpp"
#include "launcher/definition.hpp"
#include "launcher/diagnostic_mapper.hpp"
#include "launcher/mirror_tree.hpp"
#include "text/locale.hpp"
#include "text/located_error.hpp"

namespace xlatsrc {

namespace {

// A stream that the page reads back as a file once the run is over.
struct stream_file {
    explicit stream_file(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {
        if (file == nullptr) throw std::runtime_error("cannot create " + path);
    }
    ~stream_file() { std::fclose(file); }
    stream_file(const stream_file&) = delete;
    stream_file& operator=(const stream_file&) = delete;
    std::FILE* file;
};

}  // namespace

// Runs xlatsrc with `args` in the locale `locale`, quiet; its console lines
// go to the file `console`, its diagnostics to `errors`. Returns the exit status.
int run_xlatsrc(const std::vector<std::string>& args, const std::string& locale, const std::string& console,
                const std::string& errors) {
    const stream_file console_file(console);
    const stream_file errors_file(errors);
    run_context context;
    context.environment.default_name = locale;
    context.locale_origin = "LC_ALL";
    context.quiet = true;
    context.console = console_file.file;
    context.errors = errors_file.file;
    return run(args, context);
}

// One compile of the pupil's file: its translation into a mirror tree, and
// the compiler's standard error mapped back to the pupil's lines and words.
class compile_session {
public:
    // Translates `source` (in the current directory) with the definition at
    // `definition_path` into the mirror at `root`; error() says what failed.
    compile_session(const std::string& source, const std::string& definition_path, const std::string& locale,
                    const std::string& root) {
        try {
            environment_.default_name = locale;
            rules_.emplace(definition_path, select_locale("", environment_), environment_, locale, "LC_ALL");
            mirror_.emplace(root, *rules_, std::vector<std::string>{"."});
            mirror_path_ = mirror_->mirror_of(source);
            mirror_->translate(source, {}, {});
            mapper_.emplace(*mirror_, *rules_, diagnostic_style{compiler_family::clang, {true, 8, false}, 1});
        } catch (const translation_error& failure) {
            error_ = failure.file + ":" + std::to_string(failure.line) + ": error: " + failure.what() +
                     (failure.detail.empty() ? "" : ": " + failure.detail);
        } catch (const located_error& failure) {
            error_ = definition_path + ":" + std::to_string(failure.line()) + ": error: " + failure.what();
        } catch (const std::exception& failure) {
            error_ = failure.what();
        }
    }

    // Empty when the translation succeeded.
    const std::string& error() const { return error_; }
    // Where the translation was written, for the compiler.
    const std::string& mirror_path() const { return mirror_path_; }
    // The compiler's standard error with the pupil's paths, places and words.
    std::string map(const std::string& text) { return mapper_ ? mapper_->map(text) : text; }

private:
    locale_environment environment_;
    std::optional<definition> rules_;
    std::optional<mirror_tree> mirror_;
    std::optional<diagnostic_mapper> mapper_;
    std::string mirror_path_;
    std::string error_;
};

}  // namespace xlatsrc

EMSCRIPTEN_BINDINGS(xlatsrc_page) {
    emscripten::register_vector<std::string>("string_list");
    emscripten::function("run_xlatsrc", &xlatsrc::run_xlatsrc);
    emscripten::class_<xlatsrc::compile_session>("compile_session")
        .constructor<std::string, std::string, std::string, std::string>()
        .function("error", &xlatsrc::compile_session::error)
        .function("mirror_path", &xlatsrc::compile_session::mirror_path)
        .function("map", &xlatsrc::compile_session::map);
}
