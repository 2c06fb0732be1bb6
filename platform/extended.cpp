#include "platform/extended.h"

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/extended_wide.h"

namespace platform {
namespace {

using extended_wide::Wide;
constexpr std::uint64_t kLeadingBit = Extended::kLeadingBit;
constexpr int kBias = Extended::kExponentBias;

// A finite nonzero value as m * 2^q; for the format's normals m has its
// leading bit set, for its denormals q is the least exponent.
struct Unpacked {
  bool negative;
  std::int64_t q;
  std::uint64_t m;
};

Unpacked Unpack(Extended x) {
  int e = x.BiasedExponent();
  if (e == 0) e = 1;  // denormals (and the leading bit of pseudo-denormals) share the least exponent
  return {x.SignBit(), std::int64_t{e} - kBias - 63, x.Mantissa()};
}

// The leading bit at bit 63, q lowered to match: exact, for any nonzero m.
Unpacked Normalised(Unpacked u) {
  const int shift = std::countl_zero(u.m);
  return {u.negative, u.q - shift, u.m << shift};
}

// A normal: what nearly every operand is, and needs no special case.
bool Ordinary(Extended x) {
  return static_cast<unsigned>(x.BiasedExponent() - 1) < 0x7FFEu && (x.Mantissa() & kLeadingBit) != 0;
}

constexpr std::uint16_t SignField(bool negative) { return negative ? 0x8000 : 0; }

Extended Zero(bool negative) { return Extended::FromBits(SignField(negative), 0); }
Extended Infinite(bool negative) { return Extended::FromBits(SignField(negative) | 0x7FFF, kLeadingBit); }
// The processor's answer to an invalid operation: the negative quiet NaN.
Extended Indefinite() { return Extended::QuietNaN(); }
// A NaN operand comes back quiet.
Extended Quieted(Extended x) {
  if (x.BiasedExponent() != 0x7FFF || (x.Mantissa() & kLeadingBit) == 0) return Indefinite();
  return Extended::FromBits(x.SignExponent(), x.Mantissa() | (kLeadingBit >> 1));
}
// Of two operands of which at least one is a NaN, the NaN that comes back.
Extended NaNOf(Extended a, Extended b) {
  if (a.IsNaN() && b.IsNaN()) {
    // The larger significand wins, as on the processor.
    const std::uint64_t ma = a.Mantissa() | (kLeadingBit >> 1), mb = b.Mantissa() | (kLeadingBit >> 1);
    return Quieted(ma >= mb ? a : b);
  }
  return Quieted(a.IsNaN() ? a : b);
}

// The one rounding of every operation, to nearest with ties to even, with
// gradual underflow: into the format itself, and into the double and the
// 64-bit integer for the conversions. The exact value is
//   (sig + extra / 2^64) * 2^(lead - 63),
// sig with its leading bit at bit 63, so lead is the exponent of that bit;
// extra holds the bits below sig, or at least whether any is set below its
// top bit (a sticky bit, set in its lowest bit; sound whenever it lies below
// the rounding position, which is at bit 63 of extra or above).
//
// The target keeps `precision` bits (leading bit included) where the leading
// bit lies from 2^emin to 2^emax; below 2^emin, its denormals, it keeps the
// places down to 2^(emin - precision + 1) only. A target whose least place
// is 2^0 that way rounds to an integer.
struct Rounded {
  std::uint64_t m;    // below 2^precision; its leading bit is clear for a denormal
  std::int64_t lead;  // the exponent of m's leading bit when it is set
  bool overflow;      // beyond emax after the rounding
};

// Inlined into each operation, where the constants of the target fold in.
template <int precision, int emin, int emax>
[[gnu::always_inline]] constexpr Rounded RoundNearestEven(std::int64_t lead, std::uint64_t sig, std::uint64_t extra) {
  static_assert(precision >= 2 && precision <= 64);
  constexpr int kDropped = 64 - precision;  // sig's bits below a normal's kept ones
  constexpr std::uint64_t kLeading = std::uint64_t{1} << (precision - 1);
  // The kept bits, one up where the dropped ones are above one half of the
  // last kept place, or exactly one half and the last kept bit is odd.
  auto nearest = [](std::uint64_t kept, bool roundBit, bool sticky) -> std::uint64_t {
    return kept + static_cast<std::uint64_t>(roundBit && (sticky || (kept & 1) != 0));
  };
  // A normal before the rounding; one compare covers both ends.
  if (static_cast<std::uint64_t>(lead - emin) <= static_cast<std::uint64_t>(emax - emin)) [[likely]] {
    std::uint64_t m = 0;
    if constexpr (kDropped == 0) {
      m = nearest(sig, (extra >> 63) != 0, (extra << 1) != 0);
    } else {
      const bool sticky = (sig & ((std::uint64_t{1} << (kDropped - 1)) - 1)) != 0 || extra != 0;
      m = nearest(sig >> kDropped, ((sig >> (kDropped - 1)) & 1) != 0, sticky);
    }
    bool overflow = false;
    if (m == kLeading << 1) {  // carried out of the kept bits (wrapped to 0 for 64 of them)
      m = kLeading;
      overflow = ++lead > emax;
    }
    return {m, lead, overflow};
  }
  if (lead > emax) return {0, lead, true};
  // A denormal: fewer places kept, the least of them fixed. One that carries
  // into the leading bit is the least normal, and needs nothing more.
  const std::int64_t shift = kDropped + (emin - lead);
  std::uint64_t m = 0;
  if (shift < 64) {
    const bool sticky = (sig & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0 || extra != 0;
    m = nearest(sig >> shift, ((sig >> (shift - 1)) & 1) != 0, sticky);
  } else if (shift == 64) {
    m = nearest(0, (sig >> 63) != 0, (sig << 1) != 0 || extra != 0);
  }  // further down: below half the least place, which gives 0
  return {m, emin, false};
}

// Into the format: every arithmetic operation ends here.
[[gnu::always_inline]] inline Extended RoundPack(bool negative, std::int64_t lead, std::uint64_t sig,
                                                 std::uint64_t extra) {
  const Rounded r = RoundNearestEven<64, 1 - kBias, kBias>(lead, sig, extra);
  if (r.overflow) [[unlikely]] return Infinite(negative);
  // A denormal's field is 0 (and so is zero's).
  const int field = (r.m & kLeadingBit) ? static_cast<int>(r.lead + kBias) : 0;
  return Extended::FromBits(static_cast<std::uint16_t>(SignField(negative) | field), r.m);
}

// The exact value s * 2^e, for s of up to 128 bits whose lowest may be
// sticky: its leading bit moved to the top, then rounded.
Extended RoundPackWide(bool negative, std::int64_t e, Wide s) {
  if (s.IsZero()) return Zero(negative);
  const int length = s.BitLength();
  s = s.ShiftLeft(128 - length);
  return RoundPack(negative, e + length - 1, s.hi, s.lo);
}

// An integer of limbs, rounded once; a nonzero tail below it is sticky.
Extended RoundInteger(std::span<const std::uint32_t> limbs, bool nonzeroTail) {
  std::size_t n = limbs.size();
  while (n > 0 && limbs[n - 1] == 0) --n;
  if (n == 0) return Zero(false);
  // The top four limbs hold at least 97 significant bits; the rest is sticky.
  Wide top;
  const std::size_t taken = n < 4 ? n : 4;
  for (std::size_t i = 0; i < taken; ++i) {
    top = top.ShiftLeft(32);
    top.lo |= limbs[n - 1 - i];
  }
  bool sticky = nonzeroTail;
  for (std::size_t i = 0; i + taken < n && !sticky; ++i) sticky = limbs[i] != 0;
  if (sticky) top.lo |= 1;  // n > 4 here, or a tail below at least 97 bits
  const std::int64_t e = static_cast<std::int64_t>(32 * (n - taken));
  return RoundPackWide(false, e, top);
}

// The arithmetic of each operation, on finite nonzero operands whose leading
// bits are at the top (normals, and denormals once normalised). Inlined into
// the operation's usual path, where both operands are normal, and into its
// path for the special operands, which is kept out of the usual one.
[[gnu::always_inline]] inline Extended AddNormalised(Unpacked x, Unpacked y) {
  // x the larger in magnitude, which the order of (q, m) gives.
  {
    // Without a branch: which operand is larger is as good as random.
    const bool swap = x.q < y.q || (x.q == y.q && x.m < y.m);
    const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(swap);
    const std::uint64_t m = (x.m ^ y.m) & mask;
    const std::int64_t q = (x.q ^ y.q) & static_cast<std::int64_t>(mask);
    const bool n = (x.negative != y.negative) && swap;
    x.m ^= m, y.m ^= m, x.q ^= q, y.q ^= q;
    x.negative ^= n, y.negative ^= n;
  }
  // y in two words at the places of x's mantissa (hi) and below it (lo):
  // exact within 64 places; further down, what falls off is jammed into the
  // lowest bit of lo, far below the rounding, where it keeps the rounding
  // right (x's lo is zero, so a sum or difference with a jammed y stays
  // between the same rounding points as the exact one).
  const std::int64_t d = x.q - y.q;
  std::uint64_t yHi = 0, yLo = 0;
  if (d < 64) [[likely]] {
    yHi = y.m >> d;
    yLo = (y.m << (63 - d)) << 1;  // nothing for d = 0
  } else if (d < 128) {
    const int k = static_cast<int>(d - 64);
    yLo = k == 0 ? y.m : (y.m >> k) | ((y.m << (64 - k)) != 0 ? 1 : 0);
  } else {
    yLo = 1;
  }
  std::int64_t lead = x.q + 63;
  std::uint64_t hi = 0, lo = 0;
  if (x.negative == y.negative) {
    hi = x.m + yHi;
    lo = yLo;
    if (hi < x.m) {  // a carry out: one place up, the lowest bit kept sticky
      lo = (lo >> 1) | (hi << 63) | (lo & 1);
      hi = kLeadingBit | (hi >> 1);
      ++lead;
    }
  } else {
    lo = std::uint64_t{0} - yLo;
    hi = x.m - yHi - (yLo != 0 ? 1 : 0);
    if (hi == 0 && lo == 0) return Zero(false);
    // Cancellation: the leading bit back to the top, exactly. (It cancels
    // more than one place only when y lies within one place of x, where
    // nothing was jammed.)
    const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    if (shift >= 64) {
      hi = lo << (shift - 64);
      lo = 0;
    } else if (shift > 0) {
      hi = (hi << shift) | (lo >> (64 - shift));
      lo <<= shift;
    }
    lead -= shift;
  }
  return RoundPack(x.negative, lead, hi, lo);
}

[[gnu::noinline]] Extended AddSpecial(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return NaNOf(a, b);
  if (a.IsInfinite()) return b.IsInfinite() && a.SignBit() != b.SignBit() ? Indefinite() : a;
  if (b.IsInfinite()) return b;
  if (b.IsZero()) return a.IsZero() ? Zero(a.SignBit() && b.SignBit()) : a;
  if (a.IsZero()) return b;
  return AddNormalised(Normalised(Unpack(a)), Normalised(Unpack(b)));
}

[[gnu::always_inline]] inline Extended MulNormalised(bool negative, Unpacked x, Unpacked y) {
  // The exact product, 127 or 128 bits, its leading bit moved to the top.
  Wide p = extended_wide::Mul(x.m, y.m);
  std::int64_t lead = x.q + y.q + 127;
  if ((p.hi & kLeadingBit) == 0) {
    p = p.ShiftLeft(1);
    --lead;
  }
  return RoundPack(negative, lead, p.hi, p.lo);
}

[[gnu::noinline]] Extended MulSpecial(Extended a, Extended b) {
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsNaN() || b.IsNaN()) return NaNOf(a, b);
  if (a.IsInfinite() || b.IsInfinite()) return a.IsZero() || b.IsZero() ? Indefinite() : Infinite(negative);
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  return MulNormalised(negative, Normalised(Unpack(a)), Normalised(Unpack(b)));
}

[[gnu::always_inline]] inline Extended DivNormalised(bool negative, Unpacked x, Unpacked y) {
  // x.m / y.m lies between 1/2 and 2: 64 or 65 quotient bits from x.m * 2^64.
  const std::uint64_t high = x.m >= y.m ? 1 : 0;
  std::uint64_t remainder = 0;
  const std::uint64_t low = extended_wide::Div(high ? x.m - y.m : x.m, 0, y.m, remainder);
  // value = (high * 2^64 + low + remainder / y.m) * 2^(x.q - y.q - 64): its
  // 64 leading bits, then the bit below them and whether anything is below
  // that, straight from the quotient and the remainder.
  const std::int64_t lead = x.q - y.q - 1 + static_cast<std::int64_t>(high);
  std::uint64_t sig = 0;
  bool roundBit = false, sticky = false;
  if (high) {
    sig = kLeadingBit | (low >> 1);
    roundBit = (low & 1) != 0;
    sticky = remainder != 0;
  } else {
    sig = low;
    // remainder / y.m against one half, without losing remainder's top bit.
    const bool half = (remainder >> 63) == 0 && (remainder << 1) == y.m;
    roundBit = (remainder >> 63) != 0 || (remainder << 1) >= y.m;
    sticky = remainder != 0 && !half;
  }
  return RoundPack(negative, lead, sig,
                   (static_cast<std::uint64_t>(roundBit) << 63) | static_cast<std::uint64_t>(sticky));
}

[[gnu::noinline]] Extended DivSpecial(Extended a, Extended b) {
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsNaN() || b.IsNaN()) return NaNOf(a, b);
  if (a.IsInfinite()) return b.IsInfinite() ? Indefinite() : Infinite(negative);
  if (b.IsInfinite()) return Zero(negative);
  if (b.IsZero()) return a.IsZero() ? Indefinite() : Infinite(negative);
  if (a.IsZero()) return Zero(negative);
  return DivNormalised(negative, Normalised(Unpack(a)), Normalised(Unpack(b)));
}

}  // namespace

namespace extended_portable {

Extended Add(Extended a, Extended b) {
  if (!Ordinary(a) || !Ordinary(b)) [[unlikely]] return AddSpecial(a, b);
  return AddNormalised(Unpack(a), Unpack(b));
}

Extended Sub(Extended a, Extended b) {
  // A NaN keeps its own sign through the subtraction, as on the processor.
  if (b.IsNaN()) return NaNOf(a, b);
  return Add(a, -b);
}

Extended Mul(Extended a, Extended b) {
  if (!Ordinary(a) || !Ordinary(b)) [[unlikely]] return MulSpecial(a, b);
  return MulNormalised(a.SignBit() != b.SignBit(), Unpack(a), Unpack(b));
}

Extended Div(Extended a, Extended b) {
  if (!Ordinary(a) || !Ordinary(b)) [[unlikely]] return DivSpecial(a, b);
  return DivNormalised(a.SignBit() != b.SignBit(), Unpack(a), Unpack(b));
}

int Compare(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return 2;
  if (a.IsZero() && b.IsZero()) return 0;
  auto key = [](Extended x) {
    // Magnitudes ordered by (exponent, mantissa); a pseudo-denormal is read
    // as the normal of the least exponent that it equals.
    int e = x.BiasedExponent();
    if (e == 0 && (x.Mantissa() & kLeadingBit)) e = 1;
    return Wide{static_cast<std::uint64_t>(e), x.Mantissa()};
  };
  if (a.SignBit() != b.SignBit()) return a.SignBit() ? -1 : 1;
  const Wide ka = key(a), kb = key(b);
  if (ka == kb) return 0;
  const bool below = ka < kb;
  return (below != a.SignBit()) ? -1 : 1;
}

double ToDouble(Extended x) {
  const bool negative = x.SignBit();
  std::uint64_t bits = 0;
  if (x.IsNaN()) {
    bits = 0x7FF8000000000000u;
  } else if (x.IsInfinite()) {
    bits = 0x7FF0000000000000u;
  } else if (!x.IsZero()) {
    const Unpacked u = Normalised(Unpack(x));
    const Rounded r = RoundNearestEven<53, -1022, 1023>(u.q + 63, u.m, 0);
    if (r.overflow) {
      bits = 0x7FF0000000000000u;
    } else if (r.m != 0) {
      const std::uint64_t leading = std::uint64_t{1} << 52;
      const std::uint64_t biased = (r.m & leading) ? static_cast<std::uint64_t>(r.lead + 1023) : 0;
      bits = (biased << 52) | (r.m & (leading - 1));
    }
  }
  if (negative) bits |= std::uint64_t{1} << 63;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::int32_t TruncToInt32(Extended x) {
  if (x.IsNaN()) return INT_MIN;
  if (Compare(x, Extended(INT_MAX)) >= 0) return INT_MAX;
  if (Compare(x, Extended(INT_MIN)) <= 0) return INT_MIN;
  if (x.IsZero()) return 0;
  const Unpacked u = Unpack(x);
  // |x| < 2^31, so q > -64 whenever the integer part is nonzero.
  if (u.q <= -64) return 0;
  const std::int64_t magnitude = static_cast<std::int64_t>(u.q >= 0 ? u.m << u.q : u.m >> -u.q);
  return static_cast<std::int32_t>(u.negative ? -magnitude : magnitude);
}

std::uint64_t RoundToUInt64(Extended x) {
  if (x.IsZero()) return 0;
  const Unpacked u = Normalised(Unpack(x));
  const std::int64_t lead = u.q + 63;
  if (lead > 63) return 0;  // 2^64 or more: outside the range
  // The integers below 2^64 are the denormals of a 64-bit format whose least
  // place is 2^0.
  return RoundNearestEven<64, 63, 63>(lead, u.m, 0).m;
}

}  // namespace extended_portable

void Extended::MultiplyAdd(std::vector<std::uint32_t>& limbs, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t v = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(v);
    carry = v >> 32;
  }
  if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
}

Extended Extended::FromInteger(std::span<const std::uint32_t> limbs, bool nonzeroTail) {
  return RoundInteger(limbs, nonzeroTail);
}

// 10^k = 5^k * 2^k, with 5^k computed exactly and rounded once. The powers
// are computed as far as they are asked for and kept: a number of a few
// digits needs the first few, and the whole range (some seven million
// instructions of limb products) only a number with an exponent of thousands.
Extended Extended::PowerOfTen(int k) {
  static std::mutex guard;
  static std::vector<Extended> powers;
  static std::vector<std::uint32_t> five{1};  // 5^powers.size(), exactly
  const std::lock_guard<std::mutex> lock(guard);
  while (static_cast<int>(powers.size()) <= k) {
    const int i = static_cast<int>(powers.size());
    const Extended p = RoundInteger(five, false);
    // Times 2^i: only the exponent changes, and it stays in range.
    powers.push_back(FromBits(static_cast<std::uint16_t>(p.BiasedExponent() + i), p.Mantissa()));
    MultiplyAdd(five, 5, 0);
  }
  return powers[static_cast<std::size_t>(k)];
}

}  // namespace platform
