#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/platform.hpp"
#include "platform/windows_command_line.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/process_request.hpp"
#include "support/wine.hpp"

namespace xlatsrc::test {

namespace {

process_result failed_run(std::string message) { return {-1, std::move(message)}; }

// The tests' strings are UTF-8 (their sources are), whatever the ANSI code
// page of the process that runs them: a child gets its arguments, program
// and working directory through the "W" functions, so that a name that the
// code page lacks reaches it whole.
using platform::to_wide;

std::string current_directory() {
    std::string directory(GetCurrentDirectoryA(0, nullptr), '\0');
    directory.resize(GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

bool is_relative(const std::string& path) {
    return !(path.starts_with('\\') || path.starts_with('/') || (path.size() >= 2 && path[1] == ':'));
}

// The program file that argv[0] names: like execve on POSIX, a relative name
// is taken in the child's working directory, and ".exe" may be left out.
std::string program_file(const std::string& program, const std::string& working_directory) {
    std::string path = program;
    if (is_relative(path) && !working_directory.empty()) path = working_directory + "\\" + path;
    if (GetFileAttributesW(to_wide(path).c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetFileAttributesW(to_wide(path + ".exe").c_str()) != INVALID_FILE_ATTRIBUTES)
        path += ".exe";
    return path;
}

bool inherited(const std::string& name) {
    for (const char* system : {"PATH", "SystemRoot", "SystemDrive", "windir", "TEMP", "TMP"})
        if (_stricmp(name.c_str(), system) == 0) return true;
    // wine's own settings, for a child that is itself started by wine.
    return name.starts_with("WINE");
}

// The given variables, and those of ours that Windows and wine need, as a
// block of "NAME=value" strings in the order Windows keeps them.
std::string environment_block(const process_options& options) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
    if (char* ours = GetEnvironmentStringsA()) {
        for (const char* entry = ours; *entry != '\0'; entry += std::strlen(entry) + 1) {
            const std::string_view text(entry);
            const auto equals = text.find('=', 1);
            if (equals == std::string_view::npos) continue;
            const std::string name(text.substr(0, equals));
            if (!inherited(name)) continue;
            const bool given = std::any_of(options.environment.begin(), options.environment.end(),
                                           [&](const auto& variable) { return variable.first == name; });
            if (!given) entries.emplace_back(text);
        }
        FreeEnvironmentStringsA(ours);
    }
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    });
    std::string block;
    for (const auto& entry : entries) block += entry + '\0';
    block += '\0';
    return block;
}

class handle {
public:
    explicit handle(HANDLE value = nullptr) : value_(value) {}
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    ~handle() { reset(); }
    HANDLE get() const { return value_; }
    void reset() {
        if (value_ != nullptr && value_ != INVALID_HANDLE_VALUE) CloseHandle(value_);
        value_ = nullptr;
    }
    HANDLE* out() { return &value_; }

private:
    HANDLE value_;
};

// A screen buffer of this process's console, for a child's standard
// output; null where the process has no console to make it in.
class console_screen {
public:
    explicit console_screen(SECURITY_ATTRIBUTES* inheritable) {
        *screen_.out() = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   inheritable, CONSOLE_TEXTMODE_BUFFER, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (get() == nullptr || !GetConsoleScreenBufferInfo(get(), &info)) {
            screen_.reset();
            return;
        }
        // Wide enough that no line of a test wraps.
        SetConsoleScreenBufferSize(get(), COORD{400, std::max<SHORT>(info.dwSize.Y, 100)});
    }

    HANDLE get() const { return screen_.get() == INVALID_HANDLE_VALUE ? nullptr : screen_.get(); }

    // The lines from the top of the buffer to the cursor's, as UTF-8.
    std::string text() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (get() == nullptr || !GetConsoleScreenBufferInfo(get(), &info)) return {};
        std::string text;
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y) {
            DWORD count = 0;
            if (!ReadConsoleOutputCharacterW(get(), row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                             &count))
                count = 0;
            std::wstring_view line(row.data(), count);
            while (line.ends_with(L' ')) line.remove_suffix(1);
            text += utf8_text(std::wstring(line)) + '\n';
        }
        return text;
    }

private:
    handle screen_;
};

bool has_console() { return console_screen(nullptr).get() != nullptr; }

// CreateProcessW, tried again where wine fails a start with its internal
// error, as it does about once in a thousand starts under a parallel test
// run: the child never ran, so starting it again tests the same thing.
bool start_process(const std::wstring& program, std::wstring& command_line, std::string& environment,
                   const std::wstring& working_directory, STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
    for (int attempt = 0;; ++attempt) {
        if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                           working_directory.empty() ? nullptr : working_directory.c_str(), &startup, &process))
            return true;
        if (GetLastError() != ERROR_INTERNAL_ERROR || !wine::active() || attempt == 4) return false;
        Sleep(50 << attempt);
    }
}

// Starts the child in this process's ANSI code page.
process_result run_here(const std::vector<std::string>& argv, const process_options& options) {
    if (argv.empty()) return failed_run("no program to run");
    std::wstring wide_command_line = to_wide(platform::windows_command_line(argv));
    const std::wstring program = to_wide(program_file(argv[0], options.working_directory));
    const std::wstring working_directory = to_wide(options.working_directory);
    std::string environment = environment_block(options);

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    handle output_read, output_write;
    if (!CreatePipe(output_read.out(), output_write.out(), &inheritable, 0) ||
        !SetHandleInformation(output_read.get(), HANDLE_FLAG_INHERIT, 0))
        return failed_run("cannot make a pipe");
    // Standard error through a pipe large enough to hold all a test's child
    // writes there while standard output is read to its end.
    handle errors_read, errors_write;
    if (!CreatePipe(errors_read.out(), errors_write.out(), &inheritable, 1 << 20) ||
        !SetHandleInformation(errors_read.get(), HANDLE_FLAG_INHERIT, 0))
        return failed_run("cannot make a pipe");
    // No input unless a file is given, so that the child waits for no one.
    handle input(CreateFileA(options.input_file.empty() ? "NUL" : options.input_file.c_str(),
                             GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr));

    std::optional<console_screen> screen;
    if (options.console && !screen.emplace(&inheritable).get()) return failed_run("no console to write to");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = screen ? screen->get() : output_write.get();
    startup.hStdError = errors_write.get();
    PROCESS_INFORMATION process{};
    if (!start_process(program, wide_command_line, environment, working_directory, startup, process))
        return {127, {}, "cannot start " + argv[0] + ": " + platform::last_error_text()};
    handle process_handle(process.hProcess), thread_handle(process.hThread);
    // Only the child may hold the pipe's writing end, or reading never ends.
    output_write.reset();
    errors_write.reset();

    process_result result;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(output_read.get(), buffer, sizeof buffer, &count, nullptr) && count != 0)
        result.output.append(buffer, count);
    while (ReadFile(errors_read.get(), buffer, sizeof buffer, &count, nullptr) && count != 0)
        result.errors.append(buffer, count);
    WaitForSingleObject(process_handle.get(), INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process_handle.get(), &code)) result.status = static_cast<int>(code);
    if (screen) result.output = screen->text();
    return result;
}

// A Unix locale name from which wine takes the ANSI code page of its
// processes, one for each code page that some Windows locale has as its own.
const char* wine_locale_of(unsigned code_page) {
    struct entry {
        unsigned code_page;
        const char* locale;
    };
    static constexpr entry table[] = {
        {874, "th_TH.UTF-8"},   {932, "ja_JP.UTF-8"},  {936, "zh_CN.UTF-8"},  {949, "ko_KR.UTF-8"},
        {950, "zh_TW.UTF-8"},   {1250, "pl_PL.UTF-8"}, {1251, "ru_RU.UTF-8"}, {1252, "en_US.UTF-8"},
        {1253, "el_GR.UTF-8"},  {1254, "tr_TR.UTF-8"}, {1255, "he_IL.UTF-8"}, {1256, "ar_EG.UTF-8"},
        {1257, "lt_LT.UTF-8"},  {1258, "vi_VN.UTF-8"}, {65001, "hi_IN.UTF-8"},
    };
    for (const entry& e : table)
        if (e.code_page == code_page) return e.locale;
    return nullptr;
}

// The launcher, a Windows program, started afresh by wine from the Unix side
// under a locale name of the code page: the processes that a Windows process
// starts inherit its code page, so only a new start from Unix changes it.
// The names lead to the C.UTF-8 data (see cmake/wine-run.sh).
// With a console, the launcher runs on a terminal of its own (script(1)),
// which wine makes the console of the process it starts there.
constexpr const char* launch_script = R"(name=$1; console=$2; shift 2
if [ -z "${LOCPATH:-}" ] || [ -z "${XLATSRC_C_UTF8_DATA:-}" ]; then
    echo "run the Windows tests through cmake/wine-run.sh" >&2
    exit 3
fi
[ -e "$LOCPATH/$name" ] || ln -s "$XLATSRC_C_UTF8_DATA" "$LOCPATH/$name" 2>/dev/null || true
unset WINESERVERSOCKET WINELOADERNOEXEC WINEPRELOADRESERVE
export LC_ALL=$name
if [ "$console" = 1 ]; then
    export launcher="$1" request="$2" result="$3" SHELL=/bin/sh
    exec script -qec 'exec "${WINELOADER:-wine}" "$launcher" "$request" "$result"' /dev/null </dev/null >/dev/null
fi
exec "${WINELOADER:-wine}" "$@"
)";

process_result run_in_code_page(const std::vector<std::string>& argv, const process_options& options,
                                unsigned code_page) {
    const std::string wanted = (options.console ? "a console and ANSI code page " : "ANSI code page ") +
                               std::to_string(code_page);
    if (code_page == 0) return failed_run("a Windows program always has an ANSI code page; none is \"C\"");
    if (!wine::active()) return failed_run("cannot start a child with " + wanted + " on Windows itself");
    const char* locale = wine_locale_of(code_page);
    if (locale == nullptr) return failed_run("no Windows locale has " + wanted);

    const temp_dir exchange;
    const std::string request = exchange / "request", result_file = exchange / "result";
    // The launcher starts in another directory: it gets ours when the child
    // is to have it.
    const std::string directory =
        options.working_directory.empty() ? current_directory() : options.working_directory;
    write_file(request, encode_request({argv, {options.environment, directory, {}, {}, {}, options.console}}));
    // The build, on the Unix side, names the launcher by its Unix path.
    const auto status = wine::run_unix_program(
        {"/bin/sh", "-c", launch_script, "sh", locale, options.console ? "1" : "0", XLATSRC_TEST_LAUNCHER, request,
         result_file});
    if (!status) return failed_run("cannot start the launcher");
    try {
        if (auto result = decode_result(read_file(result_file))) return std::move(*result);
    } catch (const std::exception&) {
    }
    return failed_run("the launcher under " + wanted + " ended with status " + std::to_string(*status) +
                      " and no result");
}

// The Unix programs the build names (its compilers, its Python) run on the
// Unix side, as a Windows program cannot start and wait for them: in the
// child's working directory, with PATH and the given variables only, their
// arguments that are absolute Windows paths given their Unix names, and
// their output through a file.
constexpr const char* unix_script = R"(cd "$1" || exit 127
out=$2
shift 2
exec env -i "PATH=$PATH" "$@" > "$out"
)";

bool is_windows_absolute(const std::string& arg) {
    return arg.size() >= 3 && ((arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z')) &&
           arg[1] == ':' && (arg[2] == '\\' || arg[2] == '/');
}

process_result run_unix(const std::vector<std::string>& argv, const process_options& options) {
    const std::string directory =
        options.working_directory.empty() ? current_directory() : options.working_directory;
    const temp_dir exchange;
    const std::string output_file = exchange / "output";
    const auto unix_directory = wine::unix_path(directory);
    const auto unix_output = wine::unix_path(output_file);
    if (!unix_directory || !unix_output) return failed_run("cannot name the directories on the Unix side");

    std::vector<std::string> command = {"/bin/sh", "-c", unix_script, "sh", *unix_directory, *unix_output};
    for (const auto& [name, value] : options.environment) command.push_back(name + "=" + value);
    for (const auto& arg : argv) {
        const auto unix_arg = is_windows_absolute(arg) ? wine::unix_path(arg) : std::nullopt;
        command.push_back(unix_arg ? *unix_arg : arg);
    }
    const auto status = wine::run_unix_program(command);
    if (!status) return failed_run("cannot start " + argv[0]);
    process_result result{*status, {}};
    try {
        result.output = read_file(output_file);
    } catch (const std::exception&) {
    }
    return result;
}

}  // namespace

process_result run_process(const std::vector<std::string>& argv, const process_options& options) {
    if (options.file_size_limit) return failed_run("file size limits are POSIX only");
    if (!argv.empty() && argv[0].starts_with('/') && wine::active()) return run_unix(argv, options);
    const unsigned code_page = options.ansi_code_page.value_or(GetACP());
    if (code_page != GetACP() || (options.console && !has_console()))
        return run_in_code_page(argv, options, code_page);
    return run_here(argv, options);
}

process_result run_request(const process_request& request) { return run_here(request.argv, request.options); }

}  // namespace xlatsrc::test
