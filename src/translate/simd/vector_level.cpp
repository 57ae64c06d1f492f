#include "translate/simd/vector_level.hpp"

#include <array>
#include <cstdlib>

namespace xlatsrc {

namespace {

constexpr std::array<std::string_view, 3> level_names = {"bytes", "ssse3", "avx2"};

}  // namespace

std::string_view name_of(vector_level level) { return level_names[static_cast<std::size_t>(level)]; }

std::optional<vector_level> vector_level_named(std::string_view name) {
    for (std::size_t i = 0; i < level_names.size(); ++i)
        if (level_names[i] == name) return static_cast<vector_level>(i);
    return std::nullopt;
}

vector_level processor_vector_level() {
#ifdef XLATSRC_X86_64_VECTORS
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2"))
        return vector_level::avx2;
    if (__builtin_cpu_supports("ssse3")) return vector_level::ssse3;
#endif
    return vector_level::bytes;
}

vector_level capped_vector_level(vector_level processor, const char* cap) {
    if (cap == nullptr || *cap == '\0') return processor;
    const std::optional<vector_level> named = vector_level_named(cap);
    if (!named) return vector_level::bytes;
    return *named < processor ? *named : processor;
}

vector_level vector_level_of_this_run() {
    return capped_vector_level(processor_vector_level(), std::getenv(vector_level_variable));
}

std::vector<vector_level> levels_up_to(vector_level top) {
    std::vector<vector_level> levels;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(top); ++i) levels.push_back(static_cast<vector_level>(i));
    return levels;
}

}  // namespace xlatsrc
