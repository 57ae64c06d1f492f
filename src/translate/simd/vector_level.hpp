// The vector instructions that the translator's kernels may use, chosen once
// per run: the best level the processor has, which the environment variable
// XLATSRC_VECTORS can lower (for tests, and for a processor that misbehaves).
// Vector code is built on x86-64 only; elsewhere every level is `bytes`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
// Kernels for SSSE3 and AVX2 are compiled in, each used only at its level;
// SSE2 is part of every x86-64 processor and is used without a check.
#define XLATSRC_X86_64_VECTORS 1
#endif

namespace xlatsrc {

// In increasing order: a level allows the kernels of every level below it.
enum class vector_level : std::uint8_t {
    bytes,  // one byte at a time, no vector kernel
    ssse3,  // 16-byte kernels: SSSE3
    avx2,   // 32-byte kernels: AVX2 with POPCNT, BMI1 and BMI2
};

// The environment variable that caps the level: "bytes", "ssse3" or "avx2".
inline constexpr const char* vector_level_variable = "XLATSRC_VECTORS";

std::string_view name_of(vector_level level);

// The level of that name, or none.
std::optional<vector_level> vector_level_named(std::string_view name);

// The best level whose instructions the processor has. A virtual machine may
// hide some of the features of AVX2's processors: it then gets ssse3.
vector_level processor_vector_level();

// `processor` capped by `cap`, the variable's value or null where it is not
// set. An unknown value caps at `bytes`: whoever sets the variable wants to
// avoid vector code, and a misspelt level must not bring it back.
vector_level capped_vector_level(vector_level processor, const char* cap);

// The level of this run: the processor's, capped by XLATSRC_VECTORS.
vector_level vector_level_of_this_run();

// Every level from `bytes` up to `top`, in order: what tests run through.
std::vector<vector_level> levels_up_to(vector_level top);

}  // namespace xlatsrc
