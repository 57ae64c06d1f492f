#include "launcher/mirror_tree.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/files.hpp"
#include "launcher/header_names.hpp"
#include "launcher/include_directives.hpp"
#include "launcher/printed_path.hpp"
#include "platform/platform.hpp"
#include "tables/definition_path.hpp"
#include "text/byte_io.hpp"
#include "text/unmarked_source.hpp"
#include "translate/unreadable_input.hpp"

namespace xlatsrc {

namespace {

constexpr bool windows_paths = native_path_style == path_style::windows;

bool has_drive(std::string_view path) { return windows_paths && path.size() >= 2 && path[1] == ':'; }

// An absolute path as a path inside a tree: "C:/x" is "/C/x".
std::string inside_tree(std::string_view path) {
    std::string inside;
    if (has_drive(path)) {
        inside.append(1, '/').append(1, path[0]);
        path.remove_prefix(2);
    }
    return inside.append(path);
}

bool is_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::filesystem_path(path), error);
}

std::string joined(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string path(dir);
    if (!path.ends_with('/')) path += '/';
    path += name;
    return path;
}

// The directory part of `spelling`, with its slash; empty for a bare name.
std::string_view directory_of(std::string_view spelling) {
    const auto slash = spelling.find_last_of(windows_paths ? "/\\" : "/");
    return slash == std::string_view::npos ? std::string_view() : spelling.substr(0, slash + 1);
}

// The failure for `text`, read as `reading`, that is no text: its place
// counted in the text, which is at hand, and the line before it.
translation_error unreadable(const std::string& spelling, const unreadable_text& failure, std::string_view text,
                             const input_reading& reading) {
    memory_source again(text);
    unreadable_report report = describe_unreadable(failure, reading, &again);
    translation_error error(spelling, report.line, std::move(report.line_units), report.text.english(), {}, &failure.enc());
    error.words = std::move(report.text);
    return error;
}

// The text of a file after its byte-order mark, UTF-16 as UTF-8, as xlatsrc
// reads it; the mark tells its encoding. The mirror keeps no mark: compilers
// need none, and Clang would count one in the columns of the first line.
struct unmarked_text {
    std::string bytes;
    const encoding* enc;
    byte_order_mark mark;
    std::string first_bytes;  // as unmarked_source::first_bytes
};
std::optional<unmarked_text> read_unmarked(const std::string& bytes, const encoding& locale_encoding) {
    memory_source source(bytes);
    unmarked_source text(source);
    unmarked_text out{{}, text.mark() == byte_order_mark::none ? &locale_encoding : &utf8_encoding(), text.mark(), {}};
    unsigned char buffer[1 << 14];
    for (;;) {
        const auto count = text.read(buffer);
        if (!count) return std::nullopt;
        if (*count == 0) {
            out.first_bytes = text.first_bytes();
            return out;
        }
        out.bytes.append(reinterpret_cast<const char*>(buffer), *count);
    }
}

// The real path of the directory of `spelling`, the current one for a bare
// name; nothing when the system cannot resolve it.
std::optional<std::filesystem::path> real_directory(std::string_view spelling) {
    const std::string_view dir = directory_of(spelling);
    std::error_code error;
    auto real = std::filesystem::canonical(dir.empty() ? std::filesystem::path(".") : platform::filesystem_path(dir), error);
    if (error) return std::nullopt;
    return real;
}

// Whether the real path `dir` is `top` or below it.
bool is_within(const std::filesystem::path& dir, const std::filesystem::path& top) {
    auto part = dir.begin();
    for (const auto& name : top) {
        if (part == dir.end() || *part != name) return false;
        ++part;
    }
    return true;
}

// A real path as the mirror holds it: '/' between its names.
std::string held_form(const std::filesystem::path& real) {
    return with_forward_slashes(platform::held_name(real), native_path_style);
}

std::string with_slash(std::string path) {
    if (!path.ends_with('/') && !(windows_paths && path.ends_with('\\'))) path += '/';
    return path;
}

}  // namespace

mirror_tree::mirror_tree(std::string root, const definition& rules, const std::vector<std::string>& user_dirs,
                         const std::vector<std::string>& compiler_dirs)
    : root_(with_forward_slashes(root, native_path_style)), definition_(rules) {
    const auto add_real = [](const std::vector<std::string>& dirs, std::vector<std::filesystem::path>& reals) {
        for (const std::string& dir : dirs) {
            std::error_code error;
            auto real = std::filesystem::canonical(platform::filesystem_path(dir), error);
            if (!error) reals.push_back(std::move(real));
        }
    };
    add_real(user_dirs, user_dirs_);
    add_real(compiler_dirs, compiler_dirs_);
    cwd_ = mirror_of("");
}

void mirror_tree::forget(std::string_view spelling) {
    const std::string mirror = mirror_of(spelling);
    if (!mirror.empty()) files_.erase(key_of(mirror));
}

void mirror_tree::add_user_dir(const std::string& dir) {
    std::error_code error;
    auto real = std::filesystem::canonical(dir, error);
    if (!error && std::find(user_dirs_.begin(), user_dirs_.end(), real) == user_dirs_.end())
        user_dirs_.push_back(std::move(real));
}

std::string mirror_tree::mirror_of(std::string_view spelling) const {
    const auto dir = real_directory(spelling);
    if (!dir) return {};
    const std::string_view name = spelling.substr(directory_of(spelling).size());
    return with_slash(root_ + "/abs" + inside_tree(held_form(*dir))) + std::string(name);
}

std::optional<std::string> mirror_tree::user_path(std::string_view printed) const {
    if (!printed.starts_with(root_ + "/abs/")) return std::nullopt;
    // As the user named the directory that the compiler found it in.
    const std::pair<const std::string, std::string>* longest = nullptr;
    for (const auto& spelling : spellings_)
        if (printed.starts_with(spelling.first) && (longest == nullptr || spelling.first.size() > longest->first.size()))
            longest = &spelling;
    if (longest != nullptr) return longest->second + std::string(printed.substr(longest->first.size()));
    if (printed.starts_with(cwd_)) return std::string(printed.substr(cwd_.size()));
    std::string path(printed.substr(root_.size() + 4));
    // "/C/x" was "C:\x".
    if (windows_paths && path.size() >= 3 && path[2] == '/') {
        path = std::string(1, path[1]).append(1, ':').append(path, 2);
        std::replace(path.begin(), path.end(), '/', '\\');
    }
    return path;
}

bool mirror_tree::is_users(std::string_view spelling) const {
    const auto dir = real_directory(spelling);
    if (!dir) return false;
    // The nearest of the directories that hold it decides; a user's one
    // that the compiler lists too stays the user's.
    const auto deepest = [&](const std::vector<std::filesystem::path>& tops) {
        std::ptrdiff_t depth = -1;
        for (const auto& top : tops)
            if (is_within(*dir, top)) depth = std::max(depth, std::distance(top.begin(), top.end()));
        return depth;
    };
    const std::ptrdiff_t user = deepest(user_dirs_);
    return user >= 0 && deepest(compiler_dirs_) <= user;
}

void mirror_tree::add_directory(const std::string& spelling) {
    if (spelling.empty() || directories_.contains(spelling) || !is_users(with_slash(spelling))) return;
    const std::string mirror = mirror_of(with_slash(spelling));
    if (mirror.empty()) return;
    // A directory that holds no translation is left off the compiler's
    // search path: its mirror would find nothing, and the thousands of
    // include directories a large build passes would count twice against
    // the system's bound on a command line.
    const std::string below = key_of(mirror);
    const auto first = files_.lower_bound(below);
    if (first == files_.end() || !first->first.starts_with(below)) return;
    if (!platform::make_directories_below(root_, mirror.substr(root_.size() + 1))) return;
    add_spelling(mirror, with_slash(spelling));
    std::string dir = mirror;
    if (dir.size() > root_.size() + 5) dir.pop_back();  // "/abs/" stays whole
    directories_.emplace(spelling, std::move(dir));
}

std::optional<std::string> mirror_tree::directory_mirror(const std::string& spelling) const {
    const auto found = directories_.find(spelling);
    if (found == directories_.end()) return std::nullopt;
    return found->second;
}

void mirror_tree::add_spelling(const std::string& mirror_dir, std::string_view user_dir) {
    spellings_.emplace(mirror_dir, std::string(user_dir));
}

std::string mirror_tree::key_of(std::string_view mirror_path) const {
    if (links_.empty()) return platform::held_name(platform::filesystem_path(mirror_path).lexically_normal());
    // As the system resolves it: ".." after a link leads from where the link leads.
    std::filesystem::path resolved;
    for (const auto& part : std::filesystem::path(mirror_path)) {
        if (part == "..") {
            resolved = resolved.parent_path();
        } else if (part != "." && !part.empty()) {
            resolved /= part;
            if (const auto link = links_.find(resolved.string()); link != links_.end()) resolved = link->second;
        }
    }
    return resolved.string();
}

const translated_file* mirror_tree::find(std::string_view printed) const {
    const auto found = files_.find(key_of(printed));
    return found == files_.end() ? nullptr : found->second.get();
}

const translated_file& mirror_tree::translate_one(const std::string& spelling, const std::string& key,
                                                  const header_search& search) {
    auto bytes = source_ ? source_(spelling) : std::nullopt;
    if (!bytes) bytes = read_file(spelling);
    if (!bytes) throw translation_error(spelling, 0, {}, "Cannot open input file");
    const auto text = read_unmarked(*bytes, definition_.input_encoding());
    if (!text) throw translation_error(spelling, 0, {}, "Cannot read from input file");
    auto file = std::make_unique<translated_file>();
    file->spelling = spelling;
    file->enc = text->enc;
    std::u16string units;
    try {
        units = decode_text(*text->enc, text->bytes);
    } catch (const unreadable_text& failure) {
        throw unreadable(spelling, failure, text->bytes, definition_.reading(text->mark));
    }
    file->output = plain_translation_of_units(std::move(units), definition_.rules(), definition_.output_encoder(),
                                              definition_.classes(), &file->trace);
    high_byte_finder high;
    if (text->enc->kind == encoding_kind::c)
        high.feed({reinterpret_cast<const unsigned char*>(text->bytes.data()), text->bytes.size()});
    file->warnings = reading_warnings(definition_.reading(text->mark), text->first_bytes, high.found());
    file->input_lines = line_starts(file->trace.input);
    file->output_lines = line_starts(file->output);
    keep_native_header_names(*file, definition_.output_encoder(), [&](std::string_view name) {
        return users_header(name, search.angle_dirs).has_value();
    });
    // The key lies below the root: it is made of the real path's names.
    if (!platform::write_below(root_, key.substr(root_.size() + 1), file->output))
        throw translation_error(spelling, 0, {},
                                "Cannot write the translated copy in the launcher's temporary directory " + root_,
                                platform::last_error_text());
    return *files_.emplace(key, std::move(file)).first->second;
}

const translated_file& mirror_tree::translate(const std::string& spelling, const header_search& search) {
    // A list of work rather than recursion: an include chain may be as deep
    // as the files allow, beyond the compiler's own limit.
    const translated_file* first = nullptr;
    std::vector<found_header> pending{{spelling, false}};
    while (!pending.empty()) {
        const found_header next = std::move(pending.back());
        pending.pop_back();
        const std::string mirror = mirror_of(next.spelling);
        if (mirror.empty()) throw translation_error(next.spelling, 0, {}, "Cannot open input file");
        const std::string key = key_of(mirror);
        const auto done = files_.find(key);
        const translated_file* file = done != files_.end() ? done->second.get() : nullptr;
        try {
            if (file == nullptr) file = &translate_one(next.spelling, key, search);
        } catch (const translation_error&) {
            // A file that a macro's string only may name is no header of the
            // compile's if it is no text.
            if (next.possible) continue;
            throw;
        }
        if (first == nullptr) first = file;
        if (done != files_.end()) continue;
        add_spelling(std::string(directory_of(mirror)), directory_of(next.spelling));
        std::vector<found_header> headers = users_headers(*file, search);
        pending.insert(pending.end(), headers.rbegin(), headers.rend());
    }
    return *first;
}

std::string mirror_tree::mirror_directory_of(const std::filesystem::path& real) const {
    std::string mirror = root_ + "/abs" + inside_tree(held_form(real));
    while (mirror.ends_with('/') || (windows_paths && mirror.ends_with('\\'))) mirror.pop_back();
    return mirror;
}

void mirror_tree::mirror_way(const std::string& base, std::string_view name) {
    // The compiler opens the mirror of `base` followed by `name`: each
    // directory on the way is made there, and a link to a directory of the
    // user's becomes a link to that directory's mirror, so that ".." after
    // it leads where it leads for the user.
    std::error_code error;
    std::filesystem::path user =
        std::filesystem::canonical(base.empty() ? std::filesystem::path(".") : platform::filesystem_path(base), error);
    if (error) return;
    const std::string_view way = directory_of(name);
    for (const auto& part : platform::filesystem_path(way)) {
        const std::string step = platform::held_name(part);
        if (step.empty() || step == "." || step == "/" || (windows_paths && step == "\\")) continue;
        if (step == "..") {
            user = user.parent_path();
            continue;
        }
        const std::string here = mirror_directory_of(user).substr(root_.size() + 1);
        std::filesystem::path next = user / part;
        if (std::filesystem::is_symlink(next, error)) {
            next = std::filesystem::canonical(next, error);
            if (error) return;
            const std::string target = mirror_directory_of(next);
            if (!platform::make_directories_below(root_, target.substr(root_.size() + 1)) ||
                !platform::link_below(root_, here, step, target))
                return;
            links_.emplace(root_ + "/" + here + "/" + step, target);
        } else if (!platform::make_directories_below(root_, here + "/" + step)) {
            return;
        }
        user = std::move(next);
    }
}

std::optional<std::string> mirror_tree::users_header(std::string_view name,
                                                     const std::vector<std::string>& dirs) const {
    for (const std::string& base : dirs) {
        std::string candidate = joined(base, name);
        if (is_file(candidate)) {
            if (!is_users(candidate)) return std::nullopt;
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<mirror_tree::found_header> mirror_tree::users_headers(const translated_file& file, const header_search& search) {
    // Found as the compiler finds it: a quoted name beside the including
    // file first, then in the -iquote directories; both kinds then in the
    // angle chain. What none of them holds is the system's.
    std::vector<found_header> headers;
    const auto search_for = [&](const include_directive& include, bool possible) {
        std::vector<std::string> bases;  // the directories searched, in order
        if (include.quoted) {
            bases.emplace_back(directory_of(file.spelling));
            bases.insert(bases.end(), search.quote_dirs.begin(), search.quote_dirs.end());
        }
        bases.insert(bases.end(), search.angle_dirs.begin(), search.angle_dirs.end());
        std::vector<std::string> candidates;
        for (const std::string& base : bases) candidates.push_back(joined(base, include.name));
        const auto found = std::find_if(candidates.begin(), candidates.end(), is_file);
        if (found == candidates.end()) return;
        if (is_users(*found)) {
            mirror_way(bases[static_cast<std::size_t>(found - candidates.begin())], include.name);
            headers.push_back({*found, possible});
        } else if (include.quoted && found == candidates.begin() && !possible) {
            // Beside the user's file, not in the mirror: the compiler looks
            // for it in the user's directory too.
            const std::string_view parent = directory_of(file.spelling);
            std::string dir = parent.empty() ? std::string(".") : std::string(parent);
            if (std::find(outside_quote_dirs_.begin(), outside_quote_dirs_.end(), dir) == outside_quote_dirs_.end())
                outside_quote_dirs_.push_back(std::move(dir));
        }
    };
    for (const include_directive& include : find_includes(file.output)) search_for(include, false);
    for (const include_directive& include : find_possible_includes(file.output)) search_for(include, true);
    for (const std::string& name : search.macro_headers)
        search_for({name.substr(1, name.size() - 2), name.front() == '"'}, true);
    return headers;
}

}  // namespace xlatsrc
