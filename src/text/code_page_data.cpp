// Placeholder until tools/gen_code_pages.py generates the code page tables.
#include "text/code_page_tables.hpp"

namespace xlatsrc {

std::span<const encoding> table_code_pages() { return {}; }
std::span<const charset_alias> charset_aliases() { return {}; }

}  // namespace xlatsrc
