#include "driver/input_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/files.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {
namespace {

using test::temp_dir;
using test::write_file;

// The size an open file tells is the number of bytes it reads.
TEST(input_file, tells_the_size_of_what_it_reads) {
    temp_dir dir;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{70000}}) {
        const std::string path = dir / ("in" + std::to_string(size));
        write_file(path, std::string(size, 'x'));
        input_file file;
        ASSERT_TRUE(file.open(path)) << path;
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(read_all(file), std::string(size, 'x'));
    }
}

}  // namespace
}  // namespace xlatsrc
