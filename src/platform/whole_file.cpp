/*
 * Reads a file block by block into a string and gives up once it would pass the bound; a failure
 * comes back in the result, without the bytes read so far.
 */
#include "platform/whole_file.hpp"

#include <array>

#include "platform/platform.hpp"

namespace xlatsrc::platform {

namespace {

whole_file failed(std::string reason) {
    whole_file result;
    result.reason = std::move(reason);
    return result;
}

whole_file too_large() {
    whole_file result;
    result.too_large = true;
    return result;
}

whole_file read_open(native_file file, std::size_t bound) {
    // An early refusal only: an unknown size counts as 0, and the loop checks what really arrives.
    if (file_size(file).value_or(0) > bound) return too_large();
    whole_file result;
    std::array<unsigned char, 1 << 16> block;
    for (;;) {
        const auto count = read_some(file, block);
        if (!count) return failed(last_error_text());
        if (*count == 0) break;
        // The subtraction cannot wrap, since the bytes held never exceed the bound: with a bound
        // of 10 and 8 held, a block of 3 is refused.
        if (*count > bound - result.bytes.size()) return too_large();
        result.bytes.append(reinterpret_cast<const char*>(block.data()), *count);
    }
    result.read = true;
    return result;
}

}  // namespace

whole_file read_whole_file(const std::string& path, std::size_t bound) {
    const native_file file = open_for_reading(path);
    if (file == no_file) return failed(last_error_text());
    whole_file result = read_open(file, bound);
    close_file(file);
    return result;
}

}  // namespace xlatsrc::platform
