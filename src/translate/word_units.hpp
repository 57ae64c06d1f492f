// The word rules (begins_word, goes_on_word) for the definition checker,
// which says where the scanner splits a key: they are stated, with the
// scanner's other lexical rules, in lexical_rules.hpp.
#pragma once

#include "translate/lexical_rules.hpp"
