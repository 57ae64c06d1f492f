// Which vector instructions the code may use, with GCC or Clang. On x86
// processors, looks built for SSSE3 and AVX2 are compiled in, each used
// only where the processor has it (checked when a byte_set is made); on
// x86-64, SSE2 is part of every processor and is used without a check.
// Elsewhere the code takes a byte at a time.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define XLATSRC_X86_VECTORS 1
#endif

#if defined(__x86_64__)
#define XLATSRC_SSE2 1
#endif
