#include "experiment/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/exceptions.h"
#include "platform/extended.h"
#include "platform/format_settings.h"

namespace experiment {
namespace {

using platform::Extended;

constexpr int kMaxPowerOfTen = Extended::kMaxPowerOfTen;

// magnitude * 10^exponent, one rounding where the power is finite: a negative
// exponent divides by the nearest power instead of multiplying by an inexact
// reciprocal. Up to 10^27 the power is exact (5^27 needs 63 bits).
Extended ScaleByPowerOfTen(Extended magnitude, long long exponent) {
  if (exponent >= 0) {
    if (exponent > kMaxPowerOfTen) return magnitude * Extended::Infinity();
    return magnitude * Extended::PowerOfTen(static_cast<int>(exponent));
  }
  long long down = -exponent;
  // Beyond the smallest subnormal, whatever the digits: the value is zero.
  constexpr long long kNothingLeft = 2 * kMaxPowerOfTen + 64;
  if (down > kNothingLeft) return Extended();
  while (down > kMaxPowerOfTen && !magnitude.IsZero()) {
    magnitude /= Extended::PowerOfTen(kMaxPowerOfTen);
    down -= kMaxPowerOfTen;
  }
  return magnitude / Extended::PowerOfTen(static_cast<int>(down));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits (no leading zero) as the integer they denote, rounded once;
// a nonzero tail of dropped digits counts as sticky.
Extended ExactInteger(const std::string& digits, bool nonzeroTail) {
  if (digits.size() <= 19) return Extended(std::stoull(digits));  // exact in 64 bits
  std::vector<std::uint32_t> limbs;
  for (std::size_t at = 0; at < digits.size(); at += 9) {
    const std::size_t count = std::min<std::size_t>(9, digits.size() - at);
    std::uint32_t factor = 1;
    for (std::size_t k = 0; k < count; ++k) factor *= 10;
    Extended::MultiplyAdd(limbs, factor, static_cast<std::uint32_t>(std::stoul(digits.substr(at, count))));
  }
  return Extended::FromInteger(limbs, nonzeroTail);
}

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
  const Extended magnitude = Extended(value).Abs();
  int lead = static_cast<int>(std::floor(std::log10(std::fabs(value))));  // 10^lead <= magnitude, give or take one
  const Extended e17 = Extended(100'000'000'000'000'000ULL), e18 = Extended(1'000'000'000'000'000'000ULL);
  Extended scaled;
  for (int attempt = 0; attempt < 3; ++attempt) {
    scaled = ScaleByPowerOfTen(magnitude, 17 - lead);
    if (scaled >= e18) {
      ++lead;
    } else if (scaled < e17) {
      --lead;
    } else {
      break;
    }
  }
  // Should the scaled value stay a digit off 18 digits (an inexact power at a
  // boundary), the digits below still count from the first one.
  const std::string digits18 = std::to_string(scaled.RoundToUInt64());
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

// The digits are read as one exact integer and rounded into the format once;
// the power of ten then scales it with one more rounding, none where the
// power is exact. So every text of up to 19 digits (which the program
// writes) gets the extended value nearest to it, and a longer one the value
// nearest to its digits before the scaling: "18446744073709551615" is 2^64 - 1
// exactly. Digits past the 4932nd significant one, more than any integer of
// the format has, count only as a nonzero tail and a shift of the exponent,
// so a text of any length reads in time bounded by its length. The separator
// is the locale's of the moment, the full stop, or any separator that was in
// force earlier: the program writes no group separators, and a text written
// before the locale changed its separator still reads.
Extended ParseDecimal(const std::string& text) {
  auto fail = [&]() -> Extended {
    throw platform::EConvertError(platform::FormatMessage(kDecimalError, text));
  };
  const std::string& separator = platform::DecimalSeparator();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  constexpr std::size_t kExactDigits = Extended::kMaxPowerOfTen;
  std::string digits;  // significant digits, without leading zeros
  bool nonzeroTail = false;  // a nonzero digit past kExactDigits
  long long shift = 0;  // power of ten that the gathered digits lack
  bool anyDigit = false;
  bool seenSeparator = false;
  auto takeDigits = [&] {
    for (; i < n && IsDigit(text[i]); ++i) {
      anyDigit = true;
      if (digits.size() < kExactDigits) {
        if (!digits.empty() || text[i] != '0') digits += text[i];
        if (seenSeparator) --shift;
      } else {
        nonzeroTail = nonzeroTail || text[i] != '0';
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

  Extended value;
  if (!digits.empty()) {
    long long power = exponent + shift;
    // Zeros gathered at the end move into the power, which keeps it among the
    // exact ones wherever the text allows ("1.000000000000000000e-20").
    if (!nonzeroTail) {
      const std::size_t last = digits.find_last_not_of('0');
      power += static_cast<long long>(digits.size() - last - 1);
      digits.resize(last + 1);
      // A long integer is read whole, with its zeros, so that it too is
      // rounded only once.
      if (digits.size() > 19 && power > 0 && digits.size() + power <= kExactDigits) {
        digits.append(static_cast<std::size_t>(power), '0');
        power = 0;
      }
    }
    value = ScaleByPowerOfTen(ExactInteger(digits, nonzeroTail), power);
    if (value.IsInfinite()) return fail();
  }
  return negative ? -value : value;
}

}  // namespace experiment
