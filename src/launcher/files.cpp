/*
 * Reads and replaces whole files through the platform layer, with failure as an empty optional or
 * false.
 */
#include "launcher/files.hpp"

#include "platform/output_file.hpp"
#include "platform/whole_file.hpp"

namespace xlatsrc {

std::optional<std::string> read_file(const std::string& path) {
    platform::whole_file file = platform::read_whole_file(path);
    if (!file.read) return std::nullopt;
    return std::move(file.bytes);
}

bool write_file(const std::string& path, std::string_view bytes) {
    output_file out;
    // Stops at the first failure, so nothing is committed after a failed write.
    return out.create(path) && out.write(bytes) && out.commit();
}

}  // namespace xlatsrc
