// How many columns a character takes on a terminal, as compilers count
// them when they place a caret under a source line.
#pragma once

namespace xlatsrc {

// 0 for combining marks and format characters, 2 for wide and full-width
// characters, 1 for every other character (a tab is the caller's to expand).
unsigned display_width(char32_t code_point);

}  // namespace xlatsrc
