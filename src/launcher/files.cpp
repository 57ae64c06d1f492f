#include "launcher/files.hpp"

#include <fstream>
#include <iterator>

#include "platform/output_file.hpp"

namespace xlatsrc {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool write_file(const std::string& path, std::string_view bytes) {
    output_file out;
    return out.create(path) && out.write(bytes) && out.commit();
}

}  // namespace xlatsrc
