// The compiler's diagnostics mapped from the mirror back to the user's
// files: paths, line-and-column locations and source ranges, the words of
// the translation inside the compiler's quotes (every catalogue's marks),
// and quoted source lines with their carets, labels and fix-its. GCC's and
// Clang's plain-text forms, with colour or without, and their JSON (SARIF).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher/columns.hpp"
#include "launcher/compile_command.hpp"
#include "launcher/definition.hpp"
#include "launcher/json.hpp"
#include "launcher/line_map.hpp"
#include "launcher/mirror_tree.hpp"
#include "launcher/pupil_notes.hpp"
#include "launcher/quoted_escapes.hpp"

namespace xlatsrc {

struct diagnostic_style {
    compiler_family family = compiler_family::gcc;
    column_rules columns;  // how locations count columns
    unsigned column_origin = 1;
};

class diagnostic_mapper {
public:
    diagnostic_mapper(const mirror_tree& mirror, const definition& definition, const diagnostic_style& style);

    // `text`, the compiler's standard error, in the user's terms.
    std::string map(std::string_view text);

    // The compiler's standard error as it comes, piece by piece: appends to
    // `out` each line mapped once the next one (its look-ahead) is complete;
    // a line longer than `longest_line` goes to `out` as it is, in pieces.
    void feed(std::string_view bytes, std::string& out);
    // Appends what is still held, at the end of the compiler's output.
    void finish(std::string& out);

    static constexpr std::size_t longest_line = std::size_t{1} << 20;

    // Adds `notes`' note after each diagnostic where one applies, in the
    // plain-text forms (JSON and SARIF stay as the compiler wrote them).
    void add_notes(const pupil_notes& notes) { notes_ = &notes; }

private:
    // Where the user wrote a word that the translation has as another.
    struct spelling {
        const translated_file* file;
        std::size_t line;
        std::size_t unit;  // on the line, from 0
        std::size_t size;  // in units
        std::string native;  // empty where the user wrote the translation's own word
    };
    struct location {
        const translated_file* file = nullptr;
        std::size_t line = 0;
        std::size_t unit = 0;  // on the line
        bool past_end = false;  // printed on the translation's line after the user's last
        std::string shown;  // as printed, in the user's terms ("main.c:3:5")
    };
    struct edit {
        std::size_t begin, end;
        std::string text;
    };
    class styled_line;

    // Records where the user wrote the words from `first` to `last` of `file`, and their translation.
    void add_spelling(const translated_file& file, const traced_word& first, const traced_word& last);
    // One line of output; the next one tells a quoted source line without a
    // gutter (followed by its markers) from a line of prose.
    std::string map_line(std::string_view line, std::string_view next_line);
    // A message: its paths and locations, and the translation's words in quotes.
    std::string map_prose(styled_line& line);
    // A quoted source line, line `number` of the current file, its text from
    // `content` on: the user's line in its place.
    std::string map_quote(styled_line& line, std::size_t content, std::size_t number);
    // The user's part of a line that Clang quotes in a window ("...part..."),
    // with the window's marks; nothing where the quoted line is no window.
    std::optional<std::string> map_window(std::string_view translated, const line_map& map, std::size_t number);
    // Carets, underlines and fix-its under the last quoted line, from
    // `content` on: moved under the user's words.
    std::string map_markers(styled_line& line, std::size_t content);
    // An edit for each path of the mirror in `plain`, with its line and
    // column; `first` is the first location in one of the user's files.
    void map_locations(const std::string& plain, std::vector<edit>& edits, location& first);
    // Appends to `text` the source ranges of `file` at plain[i] ("{3:9-3:16}"…)
    // in the user's lines and columns; returns where they end.
    std::size_t map_ranges(std::string_view plain, std::size_t i, const translated_file& file, std::string& text);
    // Edits for the translation's words inside the compiler's quotes.
    void map_quoted_words(const std::string& plain, std::vector<edit>& edits) const;
    // The user's spelling of a translated word, as near the current
    // location as can be (only on its line unless `anywhere`); empty where
    // the user wrote it as it is.
    std::string native_spelling(std::string_view word, bool anywhere = true) const;
    // A word the compiler suggests, as the user wrote it, else as the pack
    // spells it in the user's language; empty where neither changes it.
    std::string suggested_spelling(std::string_view word) const;
    // How a column is counted: as the compiler's locations are, as its quoted
    // lines are, or as asked for.
    enum class columns_kind { located, display, bytes, code_points };
    const line_map& map_of(const translated_file& file, std::size_t line, columns_kind kind);
    // The user's place for the translation's `line` and `column` (from 0) of
    // `file`; `range_end` for the column after a range.
    struct place {
        std::size_t line, column, unit;
    };
    place user_place(const translated_file& file, std::size_t line, std::size_t column, columns_kind kind,
                     bool range_end);
    // `text` with its paths and the words in its quotes in the user's terms, at the current location.
    std::string map_words(const std::string& text);
    // A line that is a JSON document (GCC's -fdiagnostics-format=json, SARIF): every
    // path, location, range, message and fix-it in it mapped; nothing where it is none.
    std::optional<std::string> map_json(std::string_view line);
    enum class json_role { point, last, after };  // a place, a range's last character, the place after one
    // Maps `value` and what it holds; `origin` is the first column's number.
    void map_json_value(json_value& value, json_role role, std::size_t origin);
    // GCC's {"file", "line", "column", ...}.
    void map_json_location(json_value& location, json_role role, std::size_t origin);
    // SARIF's {"artifactLocation", "region"}.
    void map_sarif_location(json_value& location);
    // A "file://" URI in the mirror as the user's file; the mirror's file, or null.
    const translated_file* map_uri(json_value& uri);
    // A path in the mirror, in any of the spellings a compiler prints (on
    // Windows: either slash, the drive letter in either case), as the
    // mirror holds it; nothing for a path outside it.
    std::optional<std::string> held_path(std::string_view printed) const;
    // The user's display column under the last quoted line for the
    // compiler's `column` there, past the escapes of both lines.
    std::size_t quoted_user_column(const line_map& map, std::size_t column, bool range_end = false) const;

    const mirror_tree& mirror_;
    const definition& definition_;
    diagnostic_style style_;
    std::map<std::string, std::vector<spelling>, std::less<>> spellings_;  // by the translated word
    std::map<std::string, std::u16string, std::less<>> pack_words_;  // the pack's first word for each translation
    std::map<std::tuple<const translated_file*, std::size_t, columns_kind>, line_map> maps_;
    location current_;             // of the diagnostic being printed
    std::size_t quote_line_ = 0;   // the line of the last quoted source line
    std::size_t gutter_ = std::string::npos;  // where the gutter (GCC's, Clang's) has its bar
    // A quoted window's column after its "...", and the translation's and the user's column there.
    struct window {
        std::size_t shown, translated, user;
    };
    std::optional<window> window_;
    // The quoted line's last column where the translation has the scanner's closing space after it.
    std::size_t last_column_ = std::string::npos;
    // Where the markers start when the quoted line was the end of the input, past the user's last line.
    std::size_t end_column_ = std::string::npos;
    quoted_escapes shown_escapes_, user_escapes_;  // of the last quoted line, the compiler's and the user's
    // The stream that feed() receives: the line being read, the complete
    // line that waits for it, and whether the line being read is too long
    // to map and goes on as it is up to its end.
    std::string reading_;
    std::string waiting_;
    bool has_waiting_ = false;
    bool passing_ = false;
    // Notes to print after the diagnostic at `place`, and those printed.
    const pupil_notes* notes_ = nullptr;
    std::string pending_notes_;
    std::set<std::tuple<const translated_file*, std::size_t, std::size_t>> noted_;
    // Holds the note for the diagnostic at `place` until its quoted lines are printed.
    void note_on(const location& place);
    // Maps the waiting line, with `next` as its look-ahead.
    void map_waiting(std::string_view next, std::string& out);
    // What may come next where quoted lines have no gutter.
    enum class expect { prose, quote, markers, fixits } expect_ = expect::prose;
};

}  // namespace xlatsrc
