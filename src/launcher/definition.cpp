/*
 * Loads a definition file into the encoders, character classes and rules of a compile, and decides
 * which file that is. choose_definition tries an explicitly named file, then the pack that the
 * source names ask for, then default.def, and returns an absolute path where one can be formed,
 * with the reason for the choice. The constructor reads the file in two passes, header and then
 * rules, because the rules need an encoder that the header determines.
 */
#include "launcher/definition.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "launcher/files.hpp"
#include "messages/messages.hpp"
#include "platform/platform.hpp"
#include "tables/definition_path.hpp"
#include "tables/definition_loader.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {

definition::definition(const std::string& path, const locale_info& startup,
                       const locale_environment& environment, std::string locale_name, std::string locale_origin)
    : startup_(startup), locale_name_(std::move(locale_name)), locale_origin_(std::move(locale_origin)),
      user_encoder_(*startup.enc) {
    // The bytes and the source over them are local, so all reading from them must be finished
    // before the constructor returns.
    const auto bytes = read_file(path);
    if (!bytes) throw std::runtime_error("Cannot open definition file");
    memory_source source(*bytes);
    loader_.emplace(source, bytes->size());
    locale_ = loader_->read_header(user_encoder_, environment);
    // This must stand between the two reads: the header supplies the encoding, and read_rules
    // below dereferences the encoder.
    output_encoder_.emplace(*locale_.enc);
    classes_.emplace(locale_);
    loader_->read_rules(*output_encoder_);
}

namespace {

// The order of the candidates is their precedence. Directories are passed over, and an empty list
// gives nothing.
std::optional<std::string> first_file(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates)
        if (platform::is_regular_file(path)) return path;
    return std::nullopt;
}

std::string absolute(const std::string& path) {
    std::error_code error;
    const auto full = std::filesystem::absolute(platform::filesystem_path(path), error);
    // The path is normalized by its text alone, so "/w/a/../b.def" becomes "/w/b.def" without
    // symbolic links being resolved. If the absolute form cannot be had, the path comes back as it
    // was given instead of an exception.
    return error ? path : platform::held_name(full.lexically_normal());
}

}  // namespace

chosen_definition choose_definition(const std::optional<std::string>& named, std::string_view named_by,
                                    const std::vector<std::string>& sources, const std::string& program) {
    const auto executable = platform::executable_path();
    if (named) {
        const auto candidates = named_definition_candidates(program, *named, executable, native_path_style);
        if (const auto path = first_file(candidates)) return {absolute(*path), std::string(to_translate("named by {1}")), {std::string(named_by), {}}};
        std::string places;
        for (const std::string& candidate : candidates) places += (places.empty() ? "" : ", ") + candidate;
        // A named file that is not found ends the search here: falling through to a pack or the
        // default would translate with rules the user did not ask for.
        throw std::runtime_error("Cannot open definition file " + *named + " (looked for " + places + ")");
    }
    std::optional<std::string> pack;
    std::string asked_by;
    for (const std::string& source : sources) {
        const auto asked = pack_named_by(source, native_path_style);
        // Sources that ask for no pack, or for the one already chosen, are skipped, so asked_by
        // stays the first source that asked.
        if (!asked || asked == pack) continue;
        // Conflicting requests fail before any pack is looked up, whether or not the packs are
        // installed.
        if (pack)
            throw std::runtime_error(asked_by + " asks for the pack " + *pack + " and " + source + " for " + *asked +
                                     ": compile them apart, or name one pack with --def");
        pack = asked;
        asked_by = source;
    }
    // A pack that is not found is no error: control goes on to the default, and pack stays set so
    // that the reason below can name it.
    if (pack)
        if (const auto path = first_file(definition_candidates(program, *pack, executable, native_path_style)))
            return {absolute(*path), std::string(to_translate("the pack that the name {1} asks for")), {asked_by, {}}};
    const std::string fallback = "default.def";
    if (const auto path = first_file(definition_candidates(program, fallback, executable, native_path_style)))
        return pack ? chosen_definition{absolute(*path),
                                        std::string(to_translate("no pack {1} is installed, for {2}, so the default")),
                                        {*pack, asked_by}}
                    : chosen_definition{absolute(*path),
                                        std::string(to_translate(
                                            "the default; --def FILE or a source named NAME.LANG.c chooses another")),
                                        {}};
    throw std::runtime_error("Cannot open definition file " + fallback);
}

}  // namespace xlatsrc
