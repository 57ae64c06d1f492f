#include "launcher/definition.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "launcher/files.hpp"
#include "platform/platform.hpp"
#include "tables/definition_path.hpp"
#include "tables/definition_loader.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {

definition::definition(const std::string& path, const locale_info& startup,
                       const locale_environment& environment, std::string locale_name, std::string locale_origin)
    : startup_(startup), locale_name_(std::move(locale_name)), locale_origin_(std::move(locale_origin)),
      user_encoder_(*startup.enc) {
    const auto bytes = read_file(path);
    if (!bytes) throw std::runtime_error("Cannot open definition file");
    memory_source source(*bytes);
    loader_.emplace(source, bytes->size());
    locale_ = loader_->read_header(user_encoder_, environment);
    output_encoder_.emplace(*locale_.enc);
    classes_.emplace(locale_);
    loader_->read_rules(*output_encoder_);
}

std::optional<std::string> find_definition(const std::string& program, const std::string& name) {
    std::error_code error;
    for (const std::string& path : definition_candidates(program, name, platform::executable_path(), native_path_style))
        if (std::filesystem::is_regular_file(path, error)) return path;
    return std::nullopt;
}

}  // namespace xlatsrc
