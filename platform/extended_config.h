#pragma once
// Which implementation of Extended this build computes with, decided here and
// nowhere else. Two answers, both 0 or 1:
//
//   VELMORA_EXTENDED_HAS_NATIVE  the compiler's long double is the 80-bit
//       format itself: x86-64, where it is the x87 unit's extended type,
//       stored in 16 bytes with a 64-bit mantissa. Then the native
//       operations (extended_native.h) are built, so that the tests, the
//       fuzzers and the benchmark can hold them against the portable ones.
//   VELMORA_EXTENDED_NATIVE  the operators of Extended use them: the
//       processor has the format, and VELMORA_EXTENDED_PORTABLE (CMake's
//       VELMORA_EXTENDED=portable) does not ask for the portable one.
//
// Everywhere else (arm64 and the page's WebAssembly, whose long double is a
// 128-bit format) the portable implementation is the only one; it gives the
// same bits.

#if defined(__x86_64__) && defined(__SIZEOF_LONG_DOUBLE__) && __SIZEOF_LONG_DOUBLE__ == 16 && \
    defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define VELMORA_EXTENDED_HAS_NATIVE 1
#else
#define VELMORA_EXTENDED_HAS_NATIVE 0
#endif

#if VELMORA_EXTENDED_HAS_NATIVE && !defined(VELMORA_EXTENDED_PORTABLE)
#define VELMORA_EXTENDED_NATIVE 1
#else
#define VELMORA_EXTENDED_NATIVE 0
#endif
