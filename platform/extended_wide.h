#pragma once
// The 128-bit unsigned integer that the portable Extended computes with: a
// pair of 64-bit halves. Its product and quotient use unsigned __int128 where
// the compiler has it and 32-bit pieces elsewhere; both are kept here so that
// a test can hold them to the same results.

#include <bit>
#include <cstdint>

namespace platform::extended_wide {

struct Wide {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  friend constexpr bool operator==(Wide a, Wide b) = default;
  constexpr bool IsZero() const { return (hi | lo) == 0; }
  friend constexpr Wide operator+(Wide a, Wide b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
  }
  friend constexpr Wide operator-(Wide a, Wide b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
  }
  friend constexpr bool operator<(Wide a, Wide b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
  // Shifts by 0 to 127 bits.
  constexpr Wide ShiftLeft(int n) const {
    if (n == 0) return *this;
    if (n >= 64) return {lo << (n - 64), 0};
    return {(hi << n) | (lo >> (64 - n)), lo << n};
  }
  constexpr Wide ShiftRight(int n) const {
    if (n == 0) return *this;
    if (n >= 64) return {0, hi >> (n - 64)};
    return {hi >> n, (lo >> n) | (hi << (64 - n))};
  }
  // The number of significant bits, 0 for zero.
  constexpr int BitLength() const {
    if (hi != 0) return 128 - Leading(hi);
    if (lo != 0) return 64 - Leading(lo);
    return 0;
  }
  // Whether any of the lowest n bits (0 to 128) is set.
  constexpr bool AnyBelow(int n) const {
    if (n <= 0) return false;
    if (n >= 128) return !IsZero();
    if (n >= 64) return lo != 0 || (n > 64 && (hi << (128 - n)) != 0);
    return (lo << (64 - n)) != 0;
  }

  static constexpr int Leading(std::uint64_t v) { return std::countl_zero(v); }
};

// a * b, exactly.
constexpr Wide MulPieces(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// (hi * 2^64 + lo) / d and its remainder, for hi < d (the quotient fits in
// 64 bits): restoring division, one bit at a time.
constexpr std::uint64_t DivPieces(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& remainder) {
  std::uint64_t q = 0;
  for (int i = 0; i < 64; ++i) {
    const bool carry = (hi >> 63) != 0;
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    q <<= 1;
    if (carry || hi >= d) {
      hi -= d;
      q |= 1;
    }
  }
  remainder = hi;
  return q;
}

#if defined(__SIZEOF_INT128__)
#define VELMORA_EXTENDED_HAS_INT128 1
constexpr Wide MulInt128(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}
constexpr std::uint64_t DivInt128(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& remainder) {
  const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
  const std::uint64_t q = static_cast<std::uint64_t>(n / d);
  remainder = lo - q * d;  // below d, so its low 64 bits are all of it
  return q;
}
constexpr Wide Mul(std::uint64_t a, std::uint64_t b) { return MulInt128(a, b); }
constexpr std::uint64_t Div(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& remainder) {
  return DivInt128(hi, lo, d, remainder);
}
#else
#define VELMORA_EXTENDED_HAS_INT128 0
constexpr Wide Mul(std::uint64_t a, std::uint64_t b) { return MulPieces(a, b); }
constexpr std::uint64_t Div(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& remainder) {
  return DivPieces(hi, lo, d, remainder);
}
#endif

}  // namespace platform::extended_wide
