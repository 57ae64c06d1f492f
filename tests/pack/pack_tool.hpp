// The built xlatsrc-pack, for the tests that run it.
#pragma once

#include <string>

namespace xlatsrc::test {

inline std::string pack_program() { return XLATSRC_PACK_TOOL; }

}  // namespace xlatsrc::test
