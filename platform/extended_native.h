#pragma once
// The fast path of Extended on x86-64: the processor's own 80-bit format,
// which rounds exactly as the portable implementation does (to nearest, ties
// to even, 64-bit precision, with denormals). This is the one place where the
// compiler's extended type appears. A part of extended.h, which includes it
// where extended_config.h finds the format (the operators use it unless the
// build asks for the portable implementation); include extended.h instead.

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#if !defined(VELMORA_EXTENDED_HAS_NATIVE) || !VELMORA_EXTENDED_HAS_NATIVE
#error "platform/extended_native.h is a part of platform/extended.h, for a processor that has the format"
#endif

namespace platform::extended_native {

using Native = long double;
static_assert(sizeof(Native) == 16);

inline Native ToNative(Extended x) {
  const std::uint64_t mantissa = x.Mantissa();
  const std::uint16_t signExponent = x.SignExponent();
  unsigned char bytes[sizeof(Native)] = {};
  std::memcpy(bytes, &mantissa, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  Native v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

inline Extended FromNative(Native v) {
  unsigned char bytes[sizeof(Native)];
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t mantissa;
  std::uint16_t signExponent;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  return Extended::FromBits(signExponent, mantissa);
}

inline Extended FromDouble(double value) { return FromNative(static_cast<Native>(value)); }
inline Extended Add(Extended a, Extended b) { return FromNative(ToNative(a) + ToNative(b)); }
inline Extended Sub(Extended a, Extended b) { return FromNative(ToNative(a) - ToNative(b)); }
inline Extended Mul(Extended a, Extended b) { return FromNative(ToNative(a) * ToNative(b)); }
inline Extended Div(Extended a, Extended b) { return FromNative(ToNative(a) / ToNative(b)); }
inline int Compare(Extended a, Extended b) {
  const Native x = ToNative(a), y = ToNative(b);
  if (x < y) return -1;
  if (x == y) return 0;
  if (x > y) return 1;
  return 2;
}
inline double ToDouble(Extended x) { return static_cast<double>(ToNative(x)); }
inline std::int32_t TruncToInt32(Extended x) {
  const Native v = ToNative(x);
  if (v >= static_cast<Native>(INT_MAX)) return INT_MAX;
  if (!(v > static_cast<Native>(INT_MIN))) return INT_MIN;
  return static_cast<std::int32_t>(v);
}
inline std::uint64_t RoundToUInt64(Extended x) { return static_cast<std::uint64_t>(std::rint(ToNative(x))); }

}  // namespace platform::extended_native
