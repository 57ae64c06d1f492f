/*
 * Splits the launcher's arguments into its own leading options and the compiler's command. One
 * pass runs from the left; option_value shares the loop's index and moves it on when a value
 * stands in the next argument, so that the value is not read as an option. An empty command is not
 * an error here.
 */
#include "launcher/launcher_options.hpp"

#include <stdexcept>
#include <string_view>

namespace xlatsrc {

namespace {

// The value of `--name VALUE` or `--name=VALUE` at args[i], moving i past it;
// nothing when args[i] is another option.
std::optional<std::string> option_value(const std::vector<std::string>& args, std::size_t& i,
                                        std::string_view name) {
    const std::string_view arg = args[i];
    if (arg == name) {
        if (i + 1 == args.size()) throw std::runtime_error("option " + std::string(name) + " needs a value");
        return args[++i];
    }
    // The length check comes first so that arg[name.size()] exists, and the '=' keeps `--define`
    // from passing for `--def`. `--def=` gives an empty value, not nothing.
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}

}  // namespace

launcher_options parse_launcher_options(const std::vector<std::string>& args) {
    launcher_options options;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A single dash ends the launcher's part too, so `-c` already belongs to the command.
        if (!arg.starts_with("--")) break;
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (auto value = option_value(args, i, "--def")) {
            options.definition = std::move(*value);
        } else if (auto value = option_value(args, i, "--locale")) {
            options.locale = std::move(*value);
        } else if (auto value = option_value(args, i, "--keep")) {
            options.keep = std::move(*value);
        } else if (auto value = option_value(args, i, "--user-dir")) {
            // Repeated directories add up in order; the other options that take a value keep the
            // last one given.
            options.user_dirs.push_back(std::move(*value));
        } else {
            throw std::runtime_error("unknown option " + std::string(arg));
        }
    }
    options.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return options;
}

}  // namespace xlatsrc
