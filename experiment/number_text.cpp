#include "experiment/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/exceptions.h"
#include "platform/format_settings.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "Velmora needs long double to be the x87 80-bit extended format (64-bit mantissa): "
              "the number texts, the 0.1 test and the motion law are defined in that precision. "
              "Build for x86 or x86-64 with GCC or Clang.");

namespace experiment {
namespace {

// The largest k for which 10^k is finite in extended precision.
constexpr int kMaxPowerOfTen = std::numeric_limits<long double>::max_exponent10;

// 10^k for 0 <= k <= kMaxPowerOfTen, the extended value nearest to it. Up to
// 10^27 the power is exact (5^27 needs 63 bits); beyond that the C library's
// correctly rounded conversion of "1e<k>" gives the nearest value, which no
// chain of products guarantees. Only texts far outside the fields need those.
long double PowerOfTen(int k) {
  static constexpr long double kExact[28] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
      1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  if (k < 28) return kExact[k];
  char text[16];
  std::snprintf(text, sizeof text, "1e%d", k);
  return std::strtold(text, nullptr);
}

// magnitude * 10^exponent, one rounding where the power is finite: a negative
// exponent divides by the exact (or nearest) power instead of multiplying by
// an inexact reciprocal.
long double ScaleByPowerOfTen(long double magnitude, long long exponent) {
  if (exponent >= 0) {
    if (exponent > kMaxPowerOfTen) return magnitude * std::numeric_limits<long double>::infinity();
    return magnitude * PowerOfTen(static_cast<int>(exponent));
  }
  long long down = -exponent;
  // Beyond the smallest subnormal, whatever the digits: the value is zero.
  constexpr long long kNothingLeft = 2 * kMaxPowerOfTen + 64;
  if (down > kNothingLeft) return 0.0L;
  while (down > kMaxPowerOfTen && magnitude != 0.0L) {
    magnitude /= PowerOfTen(kMaxPowerOfTen);
    down -= kMaxPowerOfTen;
  }
  return magnitude / PowerOfTen(static_cast<int>(down));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string IntegerText(std::int32_t value) { return std::to_string(value); }

// The sign applies to the number that the digits denote, hexadecimal ones
// included, and the signed result must lie in the 32-bit range: "$7FFFFFFF"
// and "-$80000000" are the ends, "$80000000" and "$FFFFFFFF" fail like
// "2147483648" does.
std::int32_t ParseInteger(const std::string& text) {
  auto fail = [&] { throw platform::EConvertError(platform::FormatMessage(kIntegerError, text)); };
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) fail();
  // One past the magnitude of the most negative value: anything larger fails
  // whatever its sign, so the sum never grows past 64 bits.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = base == 16 ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) fail();
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) fail();
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) fail();
  return static_cast<std::int32_t>(value);
}

// Not-a-number and the infinities never reach a field; they are written as
// "NAN", "INF" and "-INF" so that a fault shows as text rather than a crash.
std::string DecimalText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";  // negative zero as well

  // The first 18 significant digits: the magnitude scaled by a power of ten
  // to an integer of 18 digits, rounded to nearest in extended precision.
  const long double magnitude = std::fabs(static_cast<long double>(value));
  int lead = static_cast<int>(std::floor(std::log10(magnitude)));  // 10^lead <= magnitude, give or take one
  long double scaled = 0.0L;
  for (int attempt = 0; attempt < 3; ++attempt) {
    scaled = ScaleByPowerOfTen(magnitude, 17 - lead);
    if (scaled >= 1e18L) {
      ++lead;
    } else if (scaled < 1e17L) {
      --lead;
    } else {
      break;
    }
  }
  // Should the scaled value stay a digit off 18 digits (an inexact power at a
  // boundary), the digits below still count from the first one.
  const std::string digits18 = std::to_string(static_cast<unsigned long long>(std::rint(scaled)));
  // magnitude = 0.digits18 * 10^exponent
  int exponent = static_cast<int>(digits18.size()) - (17 - lead);

  // Fifteen of them, rounded up when the 16th is 5 or more; the carry may
  // add a digit in front (9.99999999999999982 gives 10).
  unsigned long long kept = std::stoull(digits18.substr(0, 15));
  if (digits18[15] >= '5') ++kept;
  if (kept == 1'000'000'000'000'000ULL) {
    kept /= 10;
    ++exponent;
  }
  std::string digits = std::to_string(kept);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int count = static_cast<int>(digits.size());

  const std::string& separator = platform::DecimalSeparator();
  std::string text = value < 0 ? "-" : "";
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      text += "0" + separator + std::string(-exponent, '0') + digits;
    } else if (count <= exponent) {
      text += digits + std::string(exponent - count, '0');
    } else {
      text += digits.substr(0, exponent) + separator + digits.substr(exponent);
    }
  } else {
    text += digits.substr(0, 1);
    if (count > 1) text += separator + digits.substr(1);
    text += "E" + std::to_string(exponent - 1);
  }
  return text;
}

// Up to 19 significant digits are gathered exactly into a 64-bit integer
// (exact in extended precision); further integer digits only shift the
// exponent, and the first digit dropped rounds the last one kept. So the
// program's own texts are read with one rounding, and a text of any length
// takes time in proportion to its length. The separator is the locale's of
// the moment, the full stop, or any separator that was in force earlier: the
// program writes no group separators, and a text written before the locale
// changed its separator still reads.
long double ParseDecimal(const std::string& text) {
  auto fail = [&]() -> long double {
    throw platform::EConvertError(platform::FormatMessage(kDecimalError, text));
  };
  const std::string& separator = platform::DecimalSeparator();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  constexpr int kExactDigits = 19;
  unsigned long long mantissa = 0;
  int significant = 0;
  bool roundUp = false;
  long long shift = 0;  // power of ten that the gathered digits lack
  bool anyDigit = false;
  bool seenSeparator = false;
  auto takeDigits = [&] {
    for (; i < n && IsDigit(text[i]); ++i) {
      anyDigit = true;
      const int digit = text[i] - '0';
      if (significant < kExactDigits) {
        if (significant > 0 || digit != 0) {
          mantissa = mantissa * 10 + digit;
          ++significant;
        }
        if (seenSeparator) --shift;
      } else {
        if (significant == kExactDigits) {
          roundUp = digit >= 5;
          ++significant;  // later digits no longer round
        }
        if (!seenSeparator) ++shift;
      }
    }
  };
  takeDigits();
  auto readSeparator = [&](const std::string& candidate) {
    if (seenSeparator || candidate.empty() || text.compare(i, candidate.size(), candidate) != 0) return;
    seenSeparator = true;
    i += candidate.size();
  };
  if (i < n) {
    readSeparator(separator);
    for (const std::string& earlier : platform::DecimalSeparatorsSeen()) readSeparator(earlier);
  }
  if (seenSeparator) takeDigits();
  if (!anyDigit && !seenSeparator) return fail();

  long long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return fail();
    // Past this every nonzero value overflows or vanishes; the exponent stops
    // growing so that no digit count can overflow it.
    constexpr long long kExponentCap = 1'000'000;
    for (; i < n && IsDigit(text[i]); ++i) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return fail();

  if (roundUp) ++mantissa;  // at most 10^19, still exact
  long double value = 0.0L;
  if (mantissa != 0) {
    // Zeros gathered at the end move into the power, which keeps it among the
    // exact ones wherever the text allows ("1.000000000000000000e-20").
    long long power = exponent + shift;
    for (; mantissa % 10 == 0; mantissa /= 10) ++power;
    value = ScaleByPowerOfTen(static_cast<long double>(mantissa), power);
    if (std::isinf(value)) return fail();
  }
  return negative ? -value : value;
}

}  // namespace experiment
