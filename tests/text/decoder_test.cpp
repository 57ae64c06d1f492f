#include "text/decoder.hpp"

#include <gtest/gtest.h>

TEST(placeholder, builds) { SUCCEED(); }
