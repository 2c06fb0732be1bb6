#include "platform/extended.h"

#include <array>
#include <bit>
#include <climits>
#include <cstring>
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

// The exact value s * 2^e rounded to a binary format of `precision` bits
// (leading bit included) whose normals have exponents emin to emax: to
// nearest, ties to even, with gradual underflow. A set lowest bit of s may
// stand for bits further down (a sticky bit), provided it lies at least two
// places below the rounding position, which the callers make sure of.
struct Rounded {
  std::uint64_t m;  // below 2^precision; its leading bit is clear for denormals
  std::int64_t q;   // value = m * 2^q
  bool overflow;
};

template <int precision, int emin, int emax>
Rounded RoundToFormat(std::int64_t e, Wide s) {
  const int length = s.BitLength();  // s != 0
  const std::int64_t lead = e + length - 1;
  const std::int64_t q = (lead > emin ? lead : emin) - (precision - 1);
  const std::int64_t shift = q - e;
  std::uint64_t m = 0;
  std::int64_t resultQ = q;
  if (shift <= 0) {
    m = s.ShiftLeft(static_cast<int>(-shift)).lo;  // exact: the result has room for every bit of s
  } else {
    bool roundBit = false, sticky = false;
    if (shift > 128) {
      sticky = true;
    } else {
      const int n = static_cast<int>(shift);
      m = n == 128 ? 0 : s.ShiftRight(n).lo;
      roundBit = s.ShiftRight(n - 1).lo & 1;
      sticky = s.AnyBelow(n - 1);
    }
    if (roundBit && (sticky || (m & 1))) {
      ++m;
      if (m == (precision < 64 ? std::uint64_t{1} << (precision % 64) : 0)) {
        // Carried out of the mantissa: one more exponent, and a leading bit only.
        m = std::uint64_t{1} << (precision - 1);
        ++resultQ;
      }
    }
  }
  const bool overflow = m != 0 && resultQ + (64 - std::countl_zero(m)) - 1 > emax;
  return {m, resultQ, overflow};
}

Extended Pack(bool negative, std::int64_t e, Wide s) {
  if (s.IsZero()) return Zero(negative);
  const Rounded r = RoundToFormat<64, 1 - kBias, kBias>(e, s);
  if (r.overflow) return Infinite(negative);
  if (r.m == 0) return Zero(negative);
  const int biased = (r.m & kLeadingBit) ? static_cast<int>(r.q + 63 + kBias) : 0;
  return Extended::FromBits(static_cast<std::uint16_t>(SignField(negative) | biased), r.m);
}

// Shifts right by n, keeping whether anything fell off in the lowest bit.
Wide ShiftRightJam(Wide s, std::int64_t n) {
  if (n <= 0) return s;
  if (n >= 128) return {0, s.IsZero() ? 0u : 1u};
  const int k = static_cast<int>(n);
  Wide r = s.ShiftRight(k);
  if (s.AnyBelow(k)) r.lo |= 1;
  return r;
}

// Exact products and quotients with the limbs of a big integer.
void MultiplyAdd(std::vector<std::uint32_t>& limbs, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t v = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(v);
    carry = v >> 32;
  }
  if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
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
  return Pack(false, e, top);
}

}  // namespace

namespace extended_portable {

Extended Add(Extended a, Extended b) {
  if (!Ordinary(a) || !Ordinary(b)) {
    if (a.IsNaN() || b.IsNaN()) return NaNOf(a, b);
    if (a.IsInfinite()) return b.IsInfinite() && a.SignBit() != b.SignBit() ? Indefinite() : a;
    if (b.IsInfinite()) return b;
    if (b.IsZero()) return a.IsZero() ? Zero(a.SignBit() && b.SignBit()) : a;
    if (a.IsZero()) return b;
  }
  Unpacked x = Unpack(a), y = Unpack(b);
  // x the larger in magnitude: a larger q belongs to a normal, which exceeds
  // anything of a smaller q.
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
  if (Ordinary(a) && Ordinary(b) && x.q - y.q < 64) {
    // Both normal and y within 64 places of x: the exact result fits in two
    // words, hi the place of x's mantissa and lo below it.
    const int d = static_cast<int>(x.q - y.q);
    const std::uint64_t yHi = y.m >> d, yLo = d == 0 ? 0 : y.m << (64 - d);
    int field = static_cast<int>(x.q + 63 + kBias);
    std::uint64_t hi = 0, lo = 0;
    if (x.negative == y.negative) {
      hi = x.m + yHi;
      lo = yLo;
      if (hi < x.m) {  // a carry out: one place up
        lo = (lo >> 1) | (hi << 63);
        hi = kLeadingBit | (hi >> 1);
        ++field;
      }
    } else {
      lo = std::uint64_t{0} - yLo;
      hi = x.m - yHi - (yLo != 0 ? 1 : 0);
      if (hi == 0 && lo == 0) return Zero(false);
      // Cancellation: the leading bit back to the top, exactly.
      const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
      if (shift >= 64) {
        hi = lo << (shift - 64);
        lo = 0;
      } else if (shift > 0) {
        hi = (hi << shift) | (lo >> (64 - shift));
        lo <<= shift;
      }
      field -= shift;
    }
    if (field >= 1 && field < 0x7FFF) {
      const bool roundBit = (lo >> 63) != 0, sticky = (lo << 1) != 0;
      if (roundBit && (sticky || (hi & 1))) {
        if (++hi == 0) {
          hi = kLeadingBit;
          if (++field == 0x7FFF) return Infinite(x.negative);
        }
      }
      return Extended::FromBits(static_cast<std::uint16_t>(SignField(x.negative) | field), hi);
    }
    // Beyond the normals: the general rounding below.
  }
  // 62 guard bits below each mantissa; the smaller one shifted in with its
  // lost bits jammed into the lowest, which stays far below the rounding
  // position even after the subtraction cancels (that cancels only for a
  // shift of one or less, where nothing is lost).
  const Wide sx = Wide{0, x.m}.ShiftLeft(62);
  const Wide sy = ShiftRightJam(Wide{0, y.m}.ShiftLeft(62), x.q - y.q);
  if (x.negative == y.negative) return Pack(x.negative, x.q - 62, sx + sy);
  const Wide difference = sx - sy;
  if (difference.IsZero()) return Zero(false);
  return Pack(x.negative, x.q - 62, difference);
}

Extended Sub(Extended a, Extended b) {
  // A NaN keeps its own sign through the subtraction, as on the processor.
  if (b.IsNaN()) return NaNOf(a, b);
  return Add(a, -b);
}

Extended Mul(Extended a, Extended b) {
  const bool negative = a.SignBit() != b.SignBit();
  if (!Ordinary(a) || !Ordinary(b)) {
    if (a.IsNaN() || b.IsNaN()) return NaNOf(a, b);
    if (a.IsInfinite() || b.IsInfinite()) return a.IsZero() || b.IsZero() ? Indefinite() : Infinite(negative);
    if (a.IsZero() || b.IsZero()) return Zero(negative);
  }
  const Unpacked x = Unpack(a), y = Unpack(b);
  return Pack(negative, x.q + y.q, extended_wide::Mul(x.m, y.m));
}

Extended Div(Extended a, Extended b) {
  const bool negative = a.SignBit() != b.SignBit();
  if (!Ordinary(a) || !Ordinary(b)) {
    if (a.IsNaN() || b.IsNaN()) return NaNOf(a, b);
    if (a.IsInfinite()) return b.IsInfinite() ? Indefinite() : Infinite(negative);
    if (b.IsInfinite()) return Zero(negative);
    if (b.IsZero()) return a.IsZero() ? Indefinite() : Infinite(negative);
    if (a.IsZero()) return Zero(negative);
  }
  const Unpacked x = Normalised(Unpack(a)), y = Normalised(Unpack(b));
  // x.m / y.m lies between 1/2 and 2: 64 or 65 quotient bits from x.m * 2^64,
  // two more from the remainder, and whether anything remains.
  const std::uint64_t high = x.m >= y.m ? 1 : 0;
  std::uint64_t remainder = 0;
  const std::uint64_t low = extended_wide::Div(high ? x.m - y.m : x.m, 0, y.m, remainder);
  // value = (high * 2^64 + low + remainder / y.m) * 2^e
  const std::int64_t e = x.q - y.q - 64;
  const std::int64_t biased = e + 63 + high + kBias;
  if (biased >= 1 && biased < 0x7FFF) {
    // A normal result (before the rounding): its 64 bits and the rounding
    // straight from the quotient and the remainder.
    std::uint64_t m = high ? kLeadingBit | (low >> 1) : low;
    const bool roundBit = high ? (low & 1) != 0 : ((remainder >> 63) != 0 || (remainder << 1) >= y.m);
    const bool sticky = high ? remainder != 0 : (remainder >> 63) != 0 || (remainder << 1) != y.m;
    int field = static_cast<int>(biased);
    m += static_cast<std::uint64_t>(roundBit) & (static_cast<std::uint64_t>(sticky) | (m & 1));
    if (m == 0) {  // carried out of the mantissa
      m = kLeadingBit;
      if (++field == 0x7FFF) return Infinite(negative);
    }
    return Extended::FromBits(static_cast<std::uint16_t>(SignField(negative) | field), m);
  }
  // Near the ends of the range: two more quotient bits and a sticky one for
  // the general rounding, which knows the denormals and the overflow.
  std::uint64_t extra = 0;
  for (int i = 0; i < 2; ++i) {  // without branches: the bits are as good as random
    const std::uint64_t carry = remainder >> 63;
    remainder <<= 1;
    const std::uint64_t take = carry | (remainder >= y.m ? 1u : 0u);
    remainder -= y.m & (std::uint64_t{0} - take);
    extra = (extra << 1) | take;
  }
  Wide quotient = Wide{high, low}.ShiftLeft(2);
  quotient.lo |= extra;
  if (remainder != 0) quotient.lo |= 1;  // 66 bits or more, so two places below the rounding
  return Pack(negative, x.q - y.q - 66, quotient);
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
    const Unpacked u = Unpack(x);
    const Rounded r = RoundToFormat<53, -1022, 1023>(u.q, Wide{0, u.m});
    if (r.overflow) {
      bits = 0x7FF0000000000000u;
    } else if (r.m != 0) {
      const std::uint64_t leading = std::uint64_t{1} << 52;
      const std::uint64_t biased = (r.m & leading) ? static_cast<std::uint64_t>(r.q + 52 + 1023) : 0;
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
  const Unpacked u = Unpack(x);
  if (u.q >= 0) return u.q == 0 ? u.m : 0;  // only q = 0 lies below 2^64
  const std::int64_t shift = -u.q;
  if (shift > 64) return 0;  // below one half
  const int n = static_cast<int>(shift);
  std::uint64_t m = n == 64 ? 0 : u.m >> n;
  const bool roundBit = (u.m >> (n - 1)) & 1;
  const bool sticky = n > 1 && (u.m << (65 - n)) != 0;
  if (roundBit && (sticky || (m & 1))) ++m;
  return m;
}

}  // namespace extended_portable

Extended Extended::FromInteger(std::span<const std::uint32_t> limbs, bool nonzeroTail) {
  return RoundInteger(limbs, nonzeroTail);
}

// 10^k = 5^k * 2^k, with 5^k computed exactly and rounded once. The table is
// built on first use (a few hundred thousand limb products, well under a
// millisecond).
Extended Extended::PowerOfTen(int k) {
  static const std::vector<Extended> table = [] {
    std::vector<Extended> powers(kMaxPowerOfTen + 1);
    std::vector<std::uint32_t> five{1};
    for (int i = 0; i <= kMaxPowerOfTen; ++i) {
      const Extended p = RoundInteger(five, false);
      // Times 2^i: only the exponent changes, and it stays in range.
      powers[i] = FromBits(static_cast<std::uint16_t>(p.BiasedExponent() + i), p.Mantissa());
      MultiplyAdd(five, 5, 0);
    }
    return powers;
  }();
  return table[k];
}

}  // namespace platform
