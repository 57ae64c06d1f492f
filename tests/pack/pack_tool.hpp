// The built xlatsrc-pack, for the tests that run it.
#pragma once

#include <string>

#include "support/files.hpp"

namespace xlatsrc::test {

inline std::string pack_program() { return build_path(XLATSRC_PACK_TOOL); }

}  // namespace xlatsrc::test
