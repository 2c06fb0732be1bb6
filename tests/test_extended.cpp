// Extended: the rounding of each operation at the places where it is hard
// (ties, carries into the exponent, overflow, the denormals), checked against
// exact expectations on every processor; where the processor has the format
// itself, the portable implementation and the native one on the same hard
// operands; and the 128-bit helpers of both kinds against each other.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/extended.h"
#include "platform/extended_wide.h"
#include "support/extended_print.h"

namespace {

using platform::Extended;
namespace portable = platform::extended_portable;

// The format stores its leading mantissa bit explicitly, in bit 63. A normal number has it set and
// a denormal has it clear, so FromBits needs it spelled out: AtOne(kLead) is exactly 1, and
// AtOne(kLead | 1) is the next value up, 1 + 2^-63.
constexpr std::uint64_t kLead = Extended::kLeadingBit;

// 2^k for a normal k.
Extended Pow2(int k) { return Extended::FromBits(static_cast<std::uint16_t>(16383 + k), kLead); }
// m * 2^-16445, a denormal for m below 2^63.
Extended Denormal(std::uint64_t m) { return Extended::FromBits(0, m); }
// The value with the given mantissa at the exponent of 1: m * 2^-63.
Extended AtOne(std::uint64_t m) { return Extended::FromBits(16383, m); }

// Biased exponent 1 with only the leading bit set. One unit less is Denormal(kLead - 1), which
// lies on the same grid of 2^-16445, so the step between the two ranges is exact.
const Extended kLeastNormal = Pow2(-16382);
const Extended kLargest = Extended::Largest();
const Extended kInf = Extended::Infinity();
const Extended kNaN = Extended::QuietNaN();

// NaNs match whatever their sign and payload, because an operation may return a different NaN from
// the one expected. Everything else must agree bit for bit, which makes +0 and -0 different
// results here, unlike under Compare.
bool SameResult(Extended a, Extended b) { return (a.IsNaN() && b.IsNaN()) || a.SameBits(b); }

// An operation with the name to print when it disagrees. Plain function pointers let the portable
// and the native versions stand in tables of the same shape.
struct Op {
  const char* name;
  Extended (*apply)(Extended, Extended);
};
// The order matters: the native test pairs these entries with its own table by index, so both must
// list the four operations alike.
const Op kOps[] = {{"+", portable::Add}, {"-", portable::Sub}, {"*", portable::Mul}, {"/", portable::Div}};
// Calls the portable functions directly, so the case table tests them even on a processor that has
// the format itself. A character other than +, - or * divides.
Extended Apply(char op, Extended a, Extended b) {
  switch (op) {
    case '+': return portable::Add(a, b);
    case '-': return portable::Sub(a, b);
    case '*': return portable::Mul(a, b);
    default: return portable::Div(a, b);
  }
}

// Operands and expectations are given as bit patterns or as sums that fit in 64 bits, such as
// 2^-64 + 2^-100, so building them rounds nothing. Plain doubles are widened: 0.1 here is the
// double's value, not the extended tenth that 1 / 10 gives.
TEST(Extended, EachOperationRoundsItsExactResultOnce) {
  struct Case {
    const char* what;
    char op;
    Extended a, b, expected;
  };
  // At 1 a unit of the last place is 2^-63, so adding 2^-64 is a tie and goes to the even
  // mantissa. Among denormals the unit is 2^-16445 whatever the size: Denormal(5) / 2 is 2.5 units
  // and ties to 2, while a divisor a hair below 2 gives slightly more than 2.5 and rounds to 3.
  // The discarded remainder must therefore still count when the result is rounded.
  const Case cases[] = {
      {"half an ulp above 1 ties to the even 1", '+', 1, Pow2(-64), 1},
      {"half an ulp above an odd mantissa ties up to the even one", '+', AtOne(kLead | 1), Pow2(-64), AtOne(kLead | 2)},
      {"a hair more than half an ulp rounds up", '+', 1, Pow2(-64) + Pow2(-100), AtOne(kLead | 1)},
      {"a carry out of the mantissa moves into the exponent", '+', AtOne(~0ULL), Pow2(-64), 2},
      {"subtraction across the binade borrows exactly", '-', 1, Pow2(-64), Extended::FromBits(16382, ~0ULL)},
      {"cancellation to zero is +0", '-', 0.1, 0.1, 0},
      {"cancellation to zero is +0 from the negative side too", '+', -0.1, 0.1, 0},
      {"-0 + -0 stays -0", '+', -Extended(), -Extended(), -Extended()},
      {"an operand far below only rounds", '-', 1, Pow2(-200), 1},
      {"a tie below 1 goes to the even 1", '-', 1, Pow2(-65), 1},
      {"bits far below break that tie downward", '-', 1, Extended::FromBits(16383 - 65, kLead | 1),
       Extended::FromBits(16382, ~0ULL)},
      {"a denormal beside 1 only rounds", '+', 1, Denormal(1), 1},
      {"the least normal less the least denormal", '-', kLeastNormal, Denormal(1), Denormal(kLead - 1)},
      {"normals cancel into a denormal", '-', Extended::FromBits(1, kLead | 1), kLeastNormal, Denormal(1)},
      {"1/3", '/', 1, 3, Extended::FromBits(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
      {"2/3", '/', 2, 3, Extended::FromBits(0x3FFE, 0xAAAAAAAAAAAAAAAB)},
      {"1/10, the extended tenth", '/', 1, 10, Extended::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
      {"a product of 128 bits rounds once", '*', AtOne(~0ULL), AtOne(~0ULL), Extended::FromBits(16384, ~0ULL - 1)},
      {"the largest doubled overflows", '*', kLargest, 2, kInf},
      {"the largest plus half its ulp ties up, and overflows", '+', kLargest, Pow2(16383 - 64), kInf},
      {"the largest plus less than half its ulp stays", '+', kLargest, Pow2(16383 - 65), kLargest},
      {"the least normal halved is an exact denormal", '/', kLeastNormal, 2, Denormal(kLead >> 1)},
      {"the least denormal halved ties to zero", '/', Denormal(1), 2, 0},
      {"three quarters of the least denormal round up to it", '*', Denormal(1), 0.75, Denormal(1)},
      {"one and a half of it tie to the even two", '*', Denormal(1), 1.5, Denormal(2)},
      {"the largest denormal and the least make the least normal", '+', Denormal(kLead - 1), Denormal(1), kLeastNormal},
      {"denormals multiply back into the normals", '*', Denormal(kLead >> 1), Pow2(100), Pow2(-16283)},
      {"a denormal divided rounds to the denormal grid", '/', Denormal(5), 2, Denormal(2)},
      {"a quotient just above a denormal tie rounds up", '/', Denormal(5), AtOne(~0ULL), Denormal(3)},
      {"a quotient just below a denormal tie rounds down", '/', Denormal(5), Extended::FromBits(16384, kLead | 1),
       Denormal(2)},
      {"a product just above a denormal tie rounds up", '*', Denormal(5), Extended::FromBits(16382, kLead | 1),
       Denormal(3)},
      {"deep underflow gives a signed zero", '*', -Extended(kLeastNormal), kLeastNormal, -Extended()},
      {"infinity minus infinity is NaN", '-', kInf, kInf, kNaN},
      {"zero times infinity is NaN", '*', 0, kInf, kNaN},
      {"a NaN operand gives NaN", '+', kNaN, 1, kNaN},
      {"division by zero gives a signed infinity", '/', -1, 0, -kInf},
      {"zero divided by zero is NaN", '/', 0, 0, kNaN},
      {"a finite value over infinity is a signed zero", '/', 1, -kInf, -Extended()},
  };
  // EXPECT rather than ASSERT, so one wrong rounding does not hide the cases after it.
  for (const Case& c : cases) {
    const Extended got = Apply(c.op, c.a, c.b);
    EXPECT_TRUE(SameResult(got, c.expected))
        << c.what << ": " << testing::PrintToString(got) << " instead of " << testing::PrintToString(c.expected);
  }
}

// Compare returns -1, 0 or 1 for ordered operands and 2 when either is a NaN, even a NaN against
// itself. Code that tests only the sign of the result would take unordered for greater.
TEST(Extended, ComparisonsAreThoseOfIEEE) {
  EXPECT_EQ(portable::Compare(0, -Extended()), 0);
  EXPECT_EQ(portable::Compare(kNaN, kNaN), 2);
  EXPECT_EQ(portable::Compare(1, kNaN), 2);
  EXPECT_EQ(portable::Compare(-kInf, -kLargest), -1);
  EXPECT_EQ(portable::Compare(Denormal(1), -Denormal(1)), 1);
  // Neighbours on either side of the denormal boundary: the biased exponents are 0 and 1, the
  // mantissas kLead - 1 and kLead.
  EXPECT_EQ(portable::Compare(Denormal(kLead - 1), kLeastNormal), -1);
  EXPECT_EQ(portable::Compare(-Pow2(3), -Pow2(2)), -1);
  // The operators keep a NaN unordered.
  EXPECT_FALSE(kNaN == kNaN);
  // Each of the four comparisons must be false by itself. Deriving <= as "not greater" would make
  // it true for a NaN.
  EXPECT_FALSE(kNaN < 1 || kNaN > 1 || kNaN <= 1 || kNaN >= 1);
  // Both have exponent 0x3FFB. The quotient's mantissa ends in CCCD and the widened double's in
  // D000, so they differ by 0x333, or 819 units of the last place.
  EXPECT_TRUE(Extended(1) / 10 < Extended(0.1));  // the step lies above the extended tenth
}

// Covers the three ways out of the format: to double and to uint64 by rounding to nearest with
// ties to even, and to int32 by cutting off toward zero.
TEST(Extended, ConversionsToDoubleAndIntegers) {
  struct ToDoubleCase {
    Extended x;
    double expected;
  };
  const double dblMax = std::numeric_limits<double>::max();
  // A normal double keeps 53 of the 64 mantissa bits, so 11 are dropped and a tie is 1 << 10. With
  // 3 << 10 the value is 1.5 double units above 1 and goes to the even 2. The largest double has
  // an odd mantissa and a unit of 2^971, so adding 2^970 ties upward and overflows, while 2^969
  // leaves it unchanged. Below 2^-1022 the grid stays at 2^-1074.
  const ToDoubleCase doubles[] = {
      {Extended(1) / 10, 0.1},
      {1 + Pow2(-53), 1.0},                                        // tie, to even
      {1 + Pow2(-53) + Pow2(-60), std::nextafter(1.0, 2.0)},       // just above the tie
      {AtOne(kLead | (3ULL << 10)), 1 + 2 * 0x1p-52},              // tie from an odd mantissa, up
      {Extended(dblMax) + Pow2(1023 - 53), std::numeric_limits<double>::infinity()},  // tie above the largest
      {Extended(dblMax) + Pow2(1023 - 54), dblMax},
      {Pow2(-1075), 0.0},                                          // half the least denormal, to even
      {Pow2(-1075) + Pow2(-1100), 0x1p-1074},
      {Pow2(-1074) * 3 / 2, 0x1p-1073},                            // 1.5 of it ties to even 2
      {Pow2(-1023) + Pow2(-1076), 0x1p-1023},                      // a denormal of the double: its own grid
      {kLeastNormal, 0.0},
      {-Pow2(20000 - 16383 + 1000), -std::numeric_limits<double>::infinity()},
  };
  for (const ToDoubleCase& c : doubles) {
    const double got = portable::ToDouble(c.x);
    // Compares the bytes because == would accept -0.0 for 0.0. A NaN has no single pattern to
    // compare with, so it is checked separately below.
    EXPECT_TRUE(std::memcmp(&got, &c.expected, sizeof got) == 0)
        << testing::PrintToString(c.x) << " gave " << got << " instead of " << c.expected;
  }
  EXPECT_TRUE(std::isnan(portable::ToDouble(kNaN)));

  struct TruncCase {
    Extended x;
    std::int32_t expected;
  };
  // Out-of-range values saturate at INT_MAX or INT_MIN, and a NaN gives INT_MIN. The expression
  // with 7.6 comes to about -0.4, which must become 0; rounding down would give -1.
  const TruncCase truncs[] = {
      {-0.5, 0}, {-Extended(7.6) * 4 + 40 - 10, 0}, {-2.5, -2}, {2147483647.9, INT_MAX}, {2147483648.0, INT_MAX},
      {-2147483648.5, INT_MIN}, {-2147483647.5, -2147483647}, {kNaN, INT_MIN}, {kInf, INT_MAX}, {-kInf, INT_MIN},
      {Denormal(1), 0}, {29.999999, 29},
  };
  for (const TruncCase& c : truncs) EXPECT_EQ(portable::TruncToInt32(c.x), c.expected) << testing::PrintToString(c.x);

  struct RoundCase {
    Extended x;
    std::uint64_t expected;
  };
  // Ties go to the even integer: 0.5 to 0, 1.5 and 2.5 both to 2. The sums with 0.5 are themselves
  // exact, since 2^62 + 0.5 needs just the 64 bits available, so the tie reaches the conversion
  // intact.
  const RoundCase rounds[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {0.5 + 0x1p-40, 1}, {0.25, 0}, {Denormal(3), 0},
      {Extended(999999999999999999ULL) + 0.5, 1000000000000000000ULL}, {Extended(~0ULL), ~0ULL},
      {Extended(1ULL << 62) + 0.5, 1ULL << 62},
  };
  for (const RoundCase& c : rounds) EXPECT_EQ(portable::RoundToUInt64(c.x), c.expected) << testing::PrintToString(c.x);
}

TEST(Extended, ExactIntegersAndPowersOfTen) {
  // FromInteger takes 32-bit limbs with the least significant first: {1, 0, 1} is 2^64 + 1. From
  // 2^64 on the spacing is 2, so odd integers there are ties: 2^64 + 1 goes down to 2^64 and 2^64
  // + 3 up to 2^64 + 4.
  const std::uint32_t twoTo64Minus1[] = {0xFFFFFFFF, 0xFFFFFFFF};
  EXPECT_TRUE(Extended::FromInteger(twoTo64Minus1).SameBits(Extended(~0ULL)));
  const std::uint32_t twoTo64Plus1[] = {1, 0, 1};  // a tie, to the even 2^64
  EXPECT_TRUE(Extended::FromInteger(twoTo64Plus1).SameBits(Pow2(64)));
  const std::uint32_t twoTo64Plus3[] = {3, 0, 1};  // a tie, to the even 2^64 + 4
  EXPECT_TRUE(Extended::FromInteger(twoTo64Plus3).SameBits(Pow2(64) + 4));
  // Exactly a tie below the limbs, but with a nonzero tail: up.
  const std::uint32_t tieWithTail[] = {0, 1, 0, 1};  // 2^96 + 2^32
  EXPECT_TRUE(Extended::FromInteger(tieWithTail).SameBits(Pow2(96)));
  // The second argument says that something nonzero lies below the limbs. At 2^96 the spacing is
  // 2^33, so 2^32 alone is a tie and stays at 2^96; with a tail it is past the tie and rounds up
  // by a whole unit.
  EXPECT_TRUE(Extended::FromInteger(tieWithTail, true).SameBits(Pow2(96) + Pow2(33)));
  // 520 limbs hold 16640 bits, beyond the largest exponent of the format, so the conversion must
  // give infinity instead of wrapping the exponent.
  const std::vector<std::uint32_t> beyond(520, 0xFFFFFFFF);  // 2^16640 - 1
  EXPECT_TRUE(Extended::FromInteger(beyond).IsInfinite());
  EXPECT_TRUE(Extended::FromInteger({}).IsZero());

  std::uint64_t power = 1;
  // 10^19 still fits in 64 bits, which makes the integer side exact. The multiplication after k =
  // 19 wraps, but its result is not used.
  for (int k = 0; k <= 19; ++k, power *= 10) EXPECT_TRUE(Extended::PowerOfTen(k).SameBits(Extended(power))) << k;
  // 10^27 is 2^27 * 5^27, and 5^27 fits in 64 bits, so both the table entry and this product are
  // exact. 5^28 no longer fits, so from there on the entries are rounded.
  EXPECT_TRUE(Extended::PowerOfTen(27).SameBits(Extended(1'000'000'000'000'000'000ULL) * 1'000'000'000));
  EXPECT_TRUE(Extended::PowerOfTen(28).SameBits(Extended::FromBits(0x405C, 0x813F3978F8940984)));  // first inexact
  // The greatest power of ten that is finite here: 0x7FFE is the last exponent before the one for
  // infinities and NaNs.
  EXPECT_TRUE(Extended::PowerOfTen(4932).SameBits(Extended::FromBits(0x7FFE, 0xD72CB2A95C7EF6CD)));
}

// Widening never needs to round: 53 bits fit in 64, and the double's denormals become normal
// numbers because the exponent reaches down to -16382. The way back must therefore return the same
// double.
TEST(Extended, DoublesWidenExactly) {
  const double cases[] = {0.1, -0.0, 0x1p-1074, 0x1.fffffffffffffp-1023, std::numeric_limits<double>::max(), 1e-310};
  for (double d : cases) {
    EXPECT_EQ(portable::ToDouble(portable::FromDouble(d)), d);
    // The equality above holds between 0.0 and -0.0, so a lost sign would show only here.
    EXPECT_EQ(std::signbit(portable::ToDouble(portable::FromDouble(d))), std::signbit(d));
  }
  EXPECT_TRUE(portable::FromDouble(0x1p-1074).SameBits(Pow2(-1074)));
  EXPECT_TRUE(portable::FromDouble(std::numeric_limits<double>::infinity()).SameBits(kInf));
  EXPECT_TRUE(portable::FromDouble(std::nan("")).IsNaN());
  // Constant where the argument is.
  constexpr Extended tenth = Extended(0.1);
  // The double's 53 bits sit at the top of the mantissa, leaving the low 11 clear. As a
  // static_assert it also fails the build if the constructor or these accessors stop being usable
  // in constant expressions.
  static_assert(tenth.Mantissa() == 0xCCCCCCCCCCCCD000ULL && tenth.SignExponent() == 0x3FFB);
}

// ---- the native fast path, where there is one ----

#if VELMORA_EXTENDED_HAS_NATIVE
namespace native = platform::extended_native;

// Operands where rounding is hard, and their neighbours.
std::vector<Extended> HardOperands() {
  // Seeds for the pairwise test: zeros, ties, both ends of the normal and denormal ranges, powers
  // whose products or quotients leave the range, and limits of double and int32. The loop below
  // adds their negatives and neighbours.
  std::vector<Extended> base = {
      0, 1, 2, 3, 10, 0.1, Extended(1) / 10, Extended(1) / 3, AtOne(~0ULL), AtOne(kLead | 1), 1 + Pow2(-63),
      Pow2(64), Extended(~0ULL), kLargest, kLeastNormal, Denormal(1), Denormal(kLead - 1), Denormal(kLead >> 1),
      Denormal(12345), Pow2(-16300), Pow2(16300), Pow2(8191), Pow2(-8191), Extended(0.1).Abs() * 1e300,
      1e308, 0x1p-1074, 0x1p-1022, 2147483647.5, -2147483648.5, 4, 40, 300, 15, 5, 1.5, 0.75, 1e18, 1e17,
      std::numeric_limits<double>::max(), kInf, kNaN,
  };
  std::vector<Extended> all;
  for (Extended x : base) {
    for (Extended y : {x, -x}) {
      all.push_back(y);
      // Infinities, NaNs and zeros go in without neighbours: changing their mantissa by one would
      // leave the class of value, or wrap around for a zero.
      if (!y.IsFinite() || y.IsZero()) continue;
      // One unit of the last place either way (in the encoding, which steps
      // across binades and into the denormals as the format does).
      all.push_back(Extended::FromBits(y.SignExponent(), y.Mantissa() + 1));
      const std::uint64_t below = y.Mantissa() - 1;
      // A normal number loses its leading bit when its mantissa is kLead, as for 1; its lower
      // neighbour belongs to the next exponent down and is not added. A denormal may go below by
      // one freely, and the least one becomes zero.
      if (y.BiasedExponent() == 0 || (below & kLead)) all.push_back(Extended::FromBits(y.SignExponent(), below));
    }
  }
  // Only the encodings that arithmetic produces: no unnormals, and no
  // pseudo-denormals (which the processor rewrites when it passes them on).
  std::erase_if(all, [](Extended x) { return (x.BiasedExponent() != 0) != ((x.Mantissa() & kLead) != 0); });
  return all;
}

// Runs over ordered pairs, so subtraction and division meet both orders of the operands. ASSERT
// ends the test at the first disagreement, which keeps one fault from flooding the output with
// thousands of pairs.
TEST(ExtendedNative, EveryOperationAgreesOnHardOperands) {
  const std::vector<Extended> operands = HardOperands();
  // Same order as kOps; the index k below selects the matching pair.
  const Op nativeOps[] = {{"+", native::Add}, {"-", native::Sub}, {"*", native::Mul}, {"/", native::Div}};
  for (Extended a : operands) {
    for (Extended b : operands) {
      for (std::size_t k = 0; k < std::size(kOps); ++k) {
        const Extended p = kOps[k].apply(a, b), n = nativeOps[k].apply(a, b);
        ASSERT_TRUE(SameResult(p, n)) << testing::PrintToString(a) << " " << kOps[k].name << " "
                                      << testing::PrintToString(b) << ": portable " << testing::PrintToString(p)
                                      << ", native " << testing::PrintToString(n);
      }
      ASSERT_EQ(portable::Compare(a, b), native::Compare(a, b)) << testing::PrintToString(a) << " "
                                                                 << testing::PrintToString(b);
    }
    const double p = portable::ToDouble(a), n = native::ToDouble(a);
    ASSERT_TRUE((std::isnan(p) && std::isnan(n)) || std::memcmp(&p, &n, sizeof p) == 0) << testing::PrintToString(a);
    ASSERT_EQ(portable::TruncToInt32(a), native::TruncToInt32(a)) << testing::PrintToString(a);
    // RoundToUInt64 is compared just for values that a uint64 can hold. The last one below 2^64 is
    // the integer 2^64 - 1, so rounding cannot carry out of the range.
    if (!a.IsNaN() && !a.SignBit() && a < Pow2(64)) {
      ASSERT_EQ(portable::RoundToUInt64(a), native::RoundToUInt64(a)) << testing::PrintToString(a);
    }
  }
}

// The program's own arithmetic, in both: the steps of 0.1 from 0.1 to
// 1000.1 with the 0.1 test, the decimal text's scaling to 18 digits, the
// motion law's ticks and every ball box edge.
TEST(ExtendedNative, TheProgramsArithmeticAgrees) {
  // This is the double 0.1 widened, slightly above the extended tenth. The distinction decides the
  // results compared below.
  const Extended step = 0.1;
  for (int tenths = 1; tenths <= 10001; ++tenths) {
    const Extended parsed = portable::Div(Extended(tenths), Extended(10));
    ASSERT_TRUE(parsed.SameBits(native::Div(tenths, 10))) << tenths;
    // For tenths = 1 the difference is not zero but a tiny negative number, because the parsed 0.1
    // lies below the step; Compare likewise finds them unequal.
    const Extended up = portable::Add(parsed, step), down = portable::Sub(parsed, step);
    ASSERT_TRUE(up.SameBits(native::Add(parsed, step))) << tenths;
    ASSERT_TRUE(down.SameBits(native::Sub(parsed, step))) << tenths;
    ASSERT_EQ(portable::ToDouble(up), native::ToDouble(up)) << tenths;
    ASSERT_EQ(portable::ToDouble(down), native::ToDouble(down)) << tenths;
    ASSERT_EQ(portable::Compare(parsed, step), native::Compare(parsed, step)) << tenths;
  }
  // Includes places where cutting off is touchy. The last two are what the law start - 10 * t * t
  // gives for 160 after 40 ticks and for 40 after 20: a hair below 0 instead of 0.
  const double positions[] = {0, 40, 160, 200, 39.9, 0.1, -0.1, -0.000000000000004, -2.5000000000000004, -7.6, -10,
                              -10.000000000000002, -11.25, -1.7763568394002505e-14, -4.440892098500626e-15};
  for (double position : positions) {
    const Extended x = position;
    // Takes the operations as arguments so that one set of formulas runs in both implementations
    // and the order of the roundings cannot differ. Position 40 gives slopeX 200 and slopeY 260,
    // hence the edges 190, 245, 205 and 260.
    auto both = [&](Extended (*add)(Extended, Extended), Extended (*sub)(Extended, Extended),
                    Extended (*mul)(Extended, Extended), std::int32_t (*trunc)(Extended)) {
      const Extended slopeX = add(mul(4, x), 40), slopeY = sub(300, x);
      return std::vector<std::int32_t>{trunc(sub(slopeX, 10)), trunc(sub(slopeY, 15)), trunc(add(slopeX, 5)),
                                       trunc(slopeY)};
    };
    EXPECT_EQ(both(portable::Add, portable::Sub, portable::Mul, portable::TruncToInt32),
              both(native::Add, native::Sub, native::Mul, native::TruncToInt32))
        << position;
  }
  // The decimal text's first stage: a value scaled by a power of ten to 18
  // digits (a product, or a quotient by the power), rounded to an integer.
  const double texts[] = {9.9999999999999996, 9892.418300653595, 220107.0642201835, 123456789012344.5,
                          std::nextafter(1e15, 0.0), std::nextafter(0.0001, 0.0), 0.1, 0.30000000000000004,
                          1000.1, std::numeric_limits<double>::max(), 0x1p-1074, 2.2250738585072014e-308};
  for (double value : texts) {
    const Extended magnitude = Extended(value).Abs();
    // The decimal exponent of the leading digit; the logarithm requires the texts to be positive.
    // For 9892.4 it is 3, and 10^14 scales the value to 18 digits before the point.
    const int lead = static_cast<int>(std::floor(std::log10(value)));
    // Tries one power on either side as well, since log10 can round across a power of ten, as just
    // below 1e15. A negative k divides by the positive power, because PowerOfTen is asked just for
    // nonnegative exponents.
    for (int k = 17 - lead - 1; k <= 17 - lead + 1; ++k) {
      const Extended power = Extended::PowerOfTen(k >= 0 ? k : -k);
      const Extended p = k >= 0 ? portable::Mul(magnitude, power) : portable::Div(magnitude, power);
      const Extended n = k >= 0 ? native::Mul(magnitude, power) : native::Div(magnitude, power);
      ASSERT_TRUE(p.SameBits(n)) << value << " " << k;
      // The scaled value must fit in 64 bits before it is rounded to an integer.
      if (p < Pow2(64)) {
        ASSERT_EQ(portable::RoundToUInt64(p), native::RoundToUInt64(n)) << value << " " << k;
      }
    }
  }
  for (int start : {0, 40, 160, 200}) {
    for (int tick = 0; tick <= 100; ++tick) {
      // The time is the tick count times the step, not a running sum, so the step's error is
      // multiplied and rounded once per tick. For 40 and tick 20, t is just above 2 and the
      // position ends a hair below 0.
      const Extended pt = portable::Mul(tick, step), nt = native::Mul(tick, step);
      const Extended ps = portable::Sub(start, portable::Mul(portable::Mul(pt, pt), 10.0f));
      const Extended ns = native::Sub(start, native::Mul(native::Mul(nt, nt), 10.0f));
      ASSERT_EQ(portable::ToDouble(ps), native::ToDouble(ns)) << start << " " << tick;
    }
  }
}

// 10^k for every k: the table's exactly rounded powers are what the C
// library's correctly rounded conversion gives.
TEST(ExtendedNative, EveryPowerOfTenIsTheNearest) {
  for (int k = 0; k <= Extended::kMaxPowerOfTen; ++k) {
    char text[16];
    // The text has no decimal separator, so strtold reads it alike in any locale. The longest,
    // four digits after "1e", fits the buffer easily.
    std::snprintf(text, sizeof text, "1e%d", k);
    ASSERT_TRUE(Extended::PowerOfTen(k).SameBits(native::FromNative(std::strtold(text, nullptr)))) << k;
  }
}
#endif

// ---- the 128-bit helpers ----

#if VELMORA_EXTENDED_HAS_INT128
TEST(ExtendedWide, PiecesAgreeWithInt128) {
  namespace wide = platform::extended_wide;
  // Values at the edges of the 32-bit halves and of the full word, where carries between the
  // pieces are most likely to go wrong. Small divisors such as 3 also cover those without the top
  // bit set.
  const std::uint64_t values[] = {0, 1, 2, 3, 0xFFFFFFFF, 0x100000000, 0x8000000000000000, 0xFFFFFFFFFFFFFFFF,
                                  0xFFFFFFFF00000001, 0x123456789ABCDEF0, 0x8000000000000001, 0x7FFFFFFFFFFFFFFF};
  for (std::uint64_t a : values) {
    for (std::uint64_t b : values) {
      EXPECT_EQ(wide::MulPieces(a, b), wide::MulInt128(a, b)) << a << " * " << b;
      if (b == 0) continue;
      for (std::uint64_t lo : values) {
        // A high word below the divisor keeps the quotient within 64 bits. With hi equal to b it
        // would be at least 2^64 and fit no return value.
        const std::uint64_t hi = a % b;  // below the divisor
        std::uint64_t r1 = 0, r2 = 0;
        EXPECT_EQ(wide::DivPieces(hi, lo, b, r1), wide::DivInt128(hi, lo, b, r2)) << hi << ":" << lo << " / " << b;
        // The remainder comes back through the last argument and is checked apart from the
        // quotient; a caller can need it to tell an exact division from an inexact one.
        EXPECT_EQ(r1, r2);
      }
    }
  }
}
#endif

}  // namespace
