#pragma once
// Extended: the 80-bit extended floating-point format, the same on every
// processor. A value is a sign, a 15-bit exponent and a 64-bit mantissa with
// an explicit leading bit; every operation rounds its exact result once, to
// nearest with ties to even, over the format's whole exponent range: overflow
// gives infinity, and small results fall gradually into the denormals.
//
// The portable implementation (extended.cpp) does this with integer
// arithmetic and runs anywhere; every one of its operations ends in the same
// rounding. Where the processor has the format itself (x86-64) the operators
// use it instead, as a fast path that gives the very same bits; which of the
// two a build uses is decided in extended_config.h. tests/test_extended.cpp
// and fuzz/fuzz_extended.cpp hold both to the same results.
//
// No toolkit header here.

#include <bit>
#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/extended_config.h"

namespace platform {

class Extended {
 public:
  static constexpr std::uint16_t kExponentBias = 16383;
  static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs
  // The largest k for which 10^k is finite.
  static constexpr int kMaxPowerOfTen = 4932;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

  constexpr Extended() = default;  // +0
  // Every double, float and integer of up to 64 bits is exact in the format.
  // Constant where the argument is, so that constants of the format need no
  // initialisation at start-up.
  constexpr Extended(double value);  // NOLINT: widening is exact
  constexpr Extended(float value) : Extended(static_cast<double>(value)) {}  // NOLINT
  template <std::integral T>
  constexpr Extended(T value) {  // NOLINT: exact
    if constexpr (std::is_signed_v<T>) {
      const bool negative = value < 0;
      const std::uint64_t magnitude =
          negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
      *this = FromMagnitude(negative, magnitude);
    } else {
      *this = FromMagnitude(false, static_cast<std::uint64_t>(value));
    }
  }

  // An exact non-negative integer, given as 32-bit limbs with the least
  // significant first, rounded once into the format (to infinity beyond its
  // range). `nonzeroTail` says that the integer was cut from a longer one
  // whose dropped part, below the last limb, was not zero: it counts as a
  // sticky bit in the rounding, which is sound only for an integer of at
  // least 2^65 (then the tail lies two places below the rounding or more).
  static Extended FromInteger(std::span<const std::uint32_t> limbs, bool nonzeroTail = false);
  // How such an integer is gathered, a digit group at a time: limbs becomes
  // limbs * factor + addend, exactly, with one more limb where it needs one.
  static void MultiplyAdd(std::vector<std::uint32_t>& limbs, std::uint32_t factor, std::uint32_t addend);
  // The raw encoding, as the processor stores it.
  static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t mantissa) {
    Extended x;
    x.mantissa_ = mantissa;
    x.signExponent_ = signExponent;
    return x;
  }
  static constexpr Extended Infinity() { return FromBits(kMaxBiasedExponent, std::uint64_t{1} << 63); }
  static constexpr Extended QuietNaN() { return FromBits(0xFFFF, std::uint64_t{3} << 62); }
  static constexpr Extended Largest() { return FromBits(kMaxBiasedExponent - 1, ~std::uint64_t{0}); }
  // 10^k for 0 <= k <= kMaxPowerOfTen: the value nearest to it.
  static Extended PowerOfTen(int k);

  constexpr std::uint16_t SignExponent() const { return signExponent_; }
  constexpr std::uint64_t Mantissa() const { return mantissa_; }
  constexpr bool SignBit() const { return (signExponent_ & 0x8000) != 0; }
  constexpr int BiasedExponent() const { return signExponent_ & 0x7FFF; }
  // Encodings that the processor refuses as operands (a leading bit that
  // contradicts the exponent) count as NaNs, as they do there.
  constexpr bool IsNaN() const {
    const int e = BiasedExponent();
    return e == kMaxBiasedExponent ? mantissa_ != kLeadingBit : (e != 0 && (mantissa_ & kLeadingBit) == 0);
  }
  constexpr bool IsInfinite() const { return BiasedExponent() == kMaxBiasedExponent && mantissa_ == kLeadingBit; }
  constexpr bool IsZero() const { return BiasedExponent() == 0 && mantissa_ == 0; }
  // Zero included; not the infinities, NaNs or refused encodings.
  constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiasedExponent && !IsNaN(); }
  // Same bits; unlike ==, tells -0 from +0 and finds a NaN equal to itself.
  constexpr bool SameBits(Extended other) const {
    return mantissa_ == other.mantissa_ && signExponent_ == other.signExponent_;
  }

  constexpr Extended operator-() const { return FromBits(signExponent_ ^ 0x8000, mantissa_); }
  constexpr Extended Abs() const { return FromBits(signExponent_ & 0x7FFF, mantissa_); }

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  Extended& operator+=(Extended b) { return *this = *this + b; }
  Extended& operator-=(Extended b) { return *this = *this - b; }
  Extended& operator*=(Extended b) { return *this = *this * b; }
  Extended& operator/=(Extended b) { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered (only != holds), -0 equals +0.
  friend bool operator==(Extended a, Extended b);
  friend bool operator<(Extended a, Extended b);
  friend bool operator<=(Extended a, Extended b);
  friend bool operator>(Extended a, Extended b) { return b < a; }
  friend bool operator>=(Extended a, Extended b) { return b <= a; }

  // Rounded to nearest, ties to even, into the double's own range and
  // denormals; beyond it, infinity.
  double ToDouble() const;
  explicit operator double() const { return ToDouble(); }
  // Toward zero; values at or beyond the int range saturate to its ends, and
  // a NaN gives the lowest.
  std::int32_t TruncToInt32() const;
  // To the nearest integer, ties to even, for values from 0 to below 2^64.
  std::uint64_t RoundToUInt64() const;

 private:
  static constexpr Extended FromMagnitude(bool negative, std::uint64_t magnitude) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (magnitude == 0) return FromBits(sign, 0);
    int shift = 0;
    while ((magnitude >> 63) == 0) {
      magnitude <<= 1;
      ++shift;
    }
    return FromBits(static_cast<std::uint16_t>(sign | (kExponentBias + 63 - shift)), magnitude);
  }

  // The layout of the processor's own format in memory, little-endian.
  std::uint64_t mantissa_ = 0;
  std::uint16_t signExponent_ = 0;
};

// The portable implementation, always built, so that it can be compared with
// the native one wherever both exist.
namespace extended_portable {
constexpr Extended FromDouble(double value);
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
// -1, 0 or 1 as a is below, equal to or above b; 2 when they are unordered.
int Compare(Extended a, Extended b);
double ToDouble(Extended x);
std::int32_t TruncToInt32(Extended x);
std::uint64_t RoundToUInt64(Extended x);
}  // namespace extended_portable

}  // namespace platform

#if VELMORA_EXTENDED_HAS_NATIVE
#include "platform/extended_native.h"
#endif

namespace platform {
// The implementation that the operators use.
#if VELMORA_EXTENDED_NATIVE
namespace extended_ops = extended_native;
#else
namespace extended_ops = extended_portable;
#endif

constexpr Extended extended_portable::FromDouble(double value) {
#if defined(__cpp_lib_bit_cast)
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
#else
  // Emscripten 3.1's standard library has no bit_cast; its compiler has the builtin.
  const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, value);
#endif
  const std::uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (e == 0x7FF) {
    if (fraction == 0) return Extended::FromBits(sign | 0x7FFF, Extended::kLeadingBit);
    // A NaN keeps its payload and comes back quiet.
    return Extended::FromBits(sign | 0x7FFF, Extended::kLeadingBit | (Extended::kLeadingBit >> 1) | (fraction << 11));
  }
  if (e == 0 && fraction == 0) return Extended::FromBits(sign, 0);
  // value = m * 2^q, the leading bit of m then moved to bit 63.
  std::uint64_t m = e == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int q = e == 0 ? -1074 : e - 1075;
  const int shift = std::countl_zero(m);
  m <<= shift;
  return Extended::FromBits(static_cast<std::uint16_t>(sign | (q - shift + 63 + Extended::kExponentBias)), m);
}

constexpr Extended::Extended(double value) : Extended() {
  if (std::is_constant_evaluated()) {
    *this = extended_portable::FromDouble(value);
  } else {
    *this = extended_ops::FromDouble(value);
  }
}
inline Extended operator+(Extended a, Extended b) { return extended_ops::Add(a, b); }
inline Extended operator-(Extended a, Extended b) { return extended_ops::Sub(a, b); }
inline Extended operator*(Extended a, Extended b) { return extended_ops::Mul(a, b); }
inline Extended operator/(Extended a, Extended b) { return extended_ops::Div(a, b); }
inline bool operator==(Extended a, Extended b) { return extended_ops::Compare(a, b) == 0; }
inline bool operator<(Extended a, Extended b) { return extended_ops::Compare(a, b) == -1; }
inline bool operator<=(Extended a, Extended b) {
  const int order = extended_ops::Compare(a, b);
  return order == -1 || order == 0;
}
inline double Extended::ToDouble() const { return extended_ops::ToDouble(*this); }
inline std::int32_t Extended::TruncToInt32() const { return extended_ops::TruncToInt32(*this); }
// Integer work in either implementation; the C library's rint that the
// native one would call costs more than it.
inline std::uint64_t Extended::RoundToUInt64() const { return extended_portable::RoundToUInt64(*this); }

}  // namespace platform
