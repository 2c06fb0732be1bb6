// Decimal text of any 64-bit value (the first 8 bytes; a 9th picks the
// separator). The text has the fixed or exponent form with at most 15
// significant digits; its digits are those of the exact value rounded up
// exactly when digits 16 on reach 0.4995 of a unit (18 digits first, then
// half-up on the 16th); it parses, and printing the parse gives the same
// text again wherever the parse is a 64-bit value. The same bytes as an
// integer k give k/10, whose text is the one-decimal form and reads back to
// the same 64-bit value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "experiment/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/format_settings.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Shown(double value) {
  char printed[40];
  std::snprintf(printed, sizeof printed, "%.17g", value);
  return printed;
}

struct Written {
  bool negative = false;
  std::string digits;  // d1 ... dk
  int exponent = 0;    // magnitude = 0.d1...dk * 10^exponent
};

// Reads a decimal text back into its digits, checking the form as it goes.
Written Dissect(const std::string& text, const std::string& separator, double value) {
  const std::string detail = Shown(value) + " -> " + fuzz::Quoted(text);
  Written w;
  std::size_t i = 0;
  if (text[0] == '-') {
    w.negative = true;
    i = 1;
  }
  std::string integer, fraction;
  while (i < text.size() && IsDigit(text[i])) integer += text[i++];
  bool hasSeparator = text.compare(i, separator.size(), separator) == 0;
  if (hasSeparator) {
    i += separator.size();
    while (i < text.size() && IsDigit(text[i])) fraction += text[i++];
    fuzz::Check(!fraction.empty() && fraction.back() != '0', "no separator or zero at the end", detail);
  }
  int power = 0;
  const bool exponentForm = i < text.size();
  if (exponentForm) {
    fuzz::Check(text[i] == 'E', "the exponent letter", detail);
    ++i;
    bool negativePower = i < text.size() && text[i] == '-';
    if (negativePower) ++i;
    fuzz::Check(i < text.size() && text[i] != '0', "exponent digits without leading zeros", detail);
    for (; i < text.size(); ++i) {
      fuzz::Check(IsDigit(text[i]), "nothing after the exponent", detail);
      power = power * 10 + (text[i] - '0');
    }
    if (negativePower) power = -power;
    fuzz::Check(integer.size() == 1 && integer != "0", "one leading digit in exponent form", detail);
    w.digits = integer + fraction;
    w.exponent = power + 1;
    fuzz::Check(w.exponent < -3 || w.exponent > 15, "exponent form only outside the fixed range", detail);
  } else {
    fuzz::Check(!integer.empty(), "a digit before the separator", detail);
    if (integer == "0") {
      std::size_t zeros = fraction.find_first_not_of('0');
      fuzz::Check(zeros != std::string::npos, "a nonzero digit", detail);
      w.digits = fraction.substr(zeros);
      w.exponent = -static_cast<int>(zeros);
    } else {
      fuzz::Check(integer[0] != '0', "no leading zeros", detail);
      w.digits = integer + fraction;
      w.exponent = static_cast<int>(integer.size());
    }
    w.digits.erase(w.digits.find_last_not_of('0') + 1);
    fuzz::Check(w.exponent >= -3 && w.exponent <= 15, "fixed form only inside its range", detail);
  }
  fuzz::Check(!w.digits.empty() && w.digits.size() <= 15, "one to fifteen significant digits", detail);
  fuzz::Check(w.digits.back() != '0', "no trailing zeros", detail);
  return w;
}

// The expected digits from the exact value: printf's 30 correctly rounded
// digits stand in for it, far beyond the 16th digit that decides. Returns
// false when the tail lies too near the rounding boundary for the scaled
// extended arithmetic to be held to it.
bool Expected(double value, Written& expected) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.29e", std::fabs(value));
  std::string digits = std::string(1, printed[0]) + std::string(printed + 2, 29);
  const int power = std::atoi(std::strchr(printed, 'e') + 1);
  const double tail = std::strtod(("0." + digits.substr(15)).c_str(), nullptr);
  if (std::fabs(tail - 0.4995) < 1e-3) return false;
  unsigned long long kept = std::stoull(digits.substr(0, 15));
  int exponent = power + 1;
  if (tail >= 0.4995) ++kept;
  if (kept == 1'000'000'000'000'000ULL) {
    kept /= 10;
    ++exponent;
  }
  expected.digits = std::to_string(kept);
  expected.digits.erase(expected.digits.find_last_not_of('0') + 1);
  expected.exponent = exponent;
  expected.negative = value < 0;
  return true;
}

std::string OneDecimal(long long tenths, const std::string& separator) {
  const long long magnitude = tenths < 0 ? -tenths : tenths;
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += separator + std::to_string(magnitude % 10);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::string separator = fuzz::SeparatorFor(size > 8 ? data[8] : 0);
  platform::SetDecimalSeparator(separator);
  double value;
  std::memcpy(&value, data, sizeof value);
  const std::string text = experiment::DecimalText(value);

  if (std::isnan(value) || std::isinf(value)) {
    fuzz::Check(text == (std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF"), "the names of non-finite values",
                text);
  } else if (value == 0.0) {
    fuzz::Check(text == "0", "zero is 0", text);
  } else {
    const Written written = Dissect(text, separator, value);
    Written expected;
    if (Expected(value, expected)) {
      fuzz::Check(written.negative == expected.negative && written.digits == expected.digits &&
                      written.exponent == expected.exponent,
                  "18 digits, then half-up on the 16th",
                  Shown(value) + " -> " + text + ", expected digits " + expected.digits + " E" +
                      std::to_string(expected.exponent));
    }
    // Rounded to 15 digits, the largest values (up from 1.797693134862315E308)
    // give a text beyond the 64-bit range: it parses, but names no 64-bit value.
    const platform::Extended parsed = experiment::ParseDecimal(text);
    if (parsed.Abs() <= std::numeric_limits<double>::max()) {
      const double again = parsed.ToDouble();
      fuzz::Check(experiment::DecimalText(again) == text, "the text of the parse is the same text", text);
    }
  }

  std::int64_t bits;
  std::memcpy(&bits, data, sizeof bits);
  const long long tenths = bits % 1'000'000'000'000'000LL;  // |k/10| below 10^14
  const double tenth = static_cast<double>(tenths) / 10.0;
  const std::string oneDecimal = experiment::DecimalText(tenth);
  fuzz::Check(oneDecimal == OneDecimal(tenths, separator), "k/10 is written in the one-decimal form", oneDecimal);
  fuzz::Check(static_cast<double>(experiment::ParseDecimal(oneDecimal)) == tenth, "k/10 reads back", oneDecimal);
  return 0;
}
