// The built xlatsrc-pack, for the tests that run it.
#pragma once

#include <string>

#ifdef _WIN32
#include "support/wine.hpp"
#endif

namespace xlatsrc::test {

#ifdef _WIN32
// Under wine the build's paths are Unix paths, which Windows programs know by other names.
inline std::string pack_program() { return wine::windows_path(XLATSRC_PACK_TOOL); }
#else
inline std::string pack_program() { return XLATSRC_PACK_TOOL; }
#endif

}  // namespace xlatsrc::test
