// Which vector instructions the code may use, with GCC or Clang. On x86
// processors, code built for SSSE3 and AVX2 is compiled in, each used only
// where the processor has it (asked below, when the tables that use it are
// made); on x86-64, SSE2 is part of every processor and is used without a
// check. Elsewhere the code takes a byte at a time.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define XLATSRC_X86_VECTORS 1
#endif

#if defined(__x86_64__)
#define XLATSRC_SSE2 1
#endif

namespace xlatsrc {

inline bool processor_has_ssse3() {
#ifdef XLATSRC_X86_VECTORS
    return __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

// AVX2, with POPCNT, BMI1 and BMI2, which every processor with AVX2 has
// (a virtual machine may still hide them: the code then takes SSSE3).
inline bool processor_has_avx2() {
#ifdef XLATSRC_X86_VECTORS
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

}  // namespace xlatsrc
