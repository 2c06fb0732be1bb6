// Decimal parse: the first byte picks the locale's separator, the rest is the
// text; separators picked by earlier inputs stay readable, as they do for the
// program after a locale change. A text of the form gives the value that the C library's correctly
// rounded strtold gives for it (exactly, for the program's kind of text and
// for whole numbers; within a few roundings otherwise);
// anything else fails with the conversion error that quotes it; a text of
// the form fails only when its value overflows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "experiment/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/exceptions.h"
#include "platform/extended.h"
#include "platform/extended_native.h"
#include "platform/format_settings.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The same text rewritten for strtold in the "C" locale (full stop, no
// spaces), or empty when it is not of the form. Also reports whether it has
// any mantissa digit, and whether it is short: at most 19 significant digits
// and a power of ten within the exact ones.
struct Form {
  bool valid = false;
  bool anyDigit = false;
  bool exactCase = false;
  std::string normalised;
};

Form Recognise(const std::string& text, const std::string& separator) {
  Form form;
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) form.normalised += text[i++];
  std::string digits;  // integer and fraction digits, without leading zeros
  long long fractionDigits = 0;
  auto take = [&](bool fraction) {
    for (; i < n && IsDigit(text[i]); ++i) {
      form.anyDigit = true;
      form.normalised += text[i];
      if (!digits.empty() || text[i] != '0') digits += text[i];
      if (fraction) ++fractionDigits;
    }
  };
  take(false);
  // The separator of the moment, or one that was in force earlier in this
  // process (the full stop always is).
  bool seenSeparator = false;
  if (i < n && text.compare(i, separator.size(), separator) == 0) {
    seenSeparator = true;
    i += separator.size();
  }
  for (const std::string& earlier : platform::DecimalSeparatorsSeen()) {
    if (seenSeparator || i >= n || text.compare(i, earlier.size(), earlier) != 0) continue;
    seenSeparator = true;
    i += earlier.size();
  }
  if (seenSeparator) {
    form.normalised += '.';
    take(true);
  }
  if (!form.anyDigit && !seenSeparator) return form;
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    form.normalised += text[i++];
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      form.normalised += text[i++];
    }
    if (i == n || !IsDigit(text[i])) return form;
    for (; i < n && IsDigit(text[i]); ++i) {
      form.normalised += text[i];
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return form;
  form.valid = true;
  // Trailing zeros of the digits change nothing but the power.
  std::size_t significant = digits.find_last_not_of('0') + 1;
  long long power = exponent - fractionDigits + static_cast<long long>(digits.size() - significant);
  // Up to 19 digits and an exact power, or a whole number read whole: one
  // rounding, as the C library's.
  form.exactCase = (significant <= 19 && power >= -27 && power <= 27) ||
                   (significant > 19 && power >= 0 && static_cast<long long>(significant) + power <= 4932);
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::Extended;
  if (size == 0) return 0;
  const std::string separator = fuzz::SeparatorFor(data[0]);
  platform::SetDecimalSeparator(separator);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Form form = Recognise(text, separator);

  Extended reference;
  if (form.valid && form.anyDigit) {
    reference = platform::extended_native::FromNative(std::strtold(form.normalised.c_str(), nullptr));
  }
  if (form.valid && !form.anyDigit && !form.normalised.empty() && form.normalised[0] == '-') reference = -Extended();
  const Extended top = Extended::Largest() * (Extended(1) - Extended(1e-18));
  const Extended leastNormal = Extended::FromBits(1, Extended::kLeadingBit);

  try {
    const Extended value = experiment::ParseDecimal(text);
    fuzz::Check(form.valid, "only texts of the form parse", fuzz::Quoted(text));
    const std::string detail = fuzz::Quoted(text);
    if (form.exactCase || reference.IsZero()) {
      fuzz::Check(value == reference || (reference.Abs() < leastNormal && (value - reference).Abs() <= leastNormal),
                  "a short text or a whole number gives the nearest extended value", detail);
    } else if (reference.IsInfinite()) {
      fuzz::Check(value.Abs() >= top, "only a value at the very top escapes overflow", detail);
    } else if (reference.Abs() >= leastNormal) {
      fuzz::Check((value - reference).Abs() <= Extended(4e-19) * reference.Abs(),
                  "a long text stays within a few roundings of its value", detail);
    }
    fuzz::Check(value.SignBit() == reference.SignBit() || value.IsZero(), "the sign", detail);
  } catch (const platform::EConvertError& error) {
    fuzz::Check(error.Message() == "'" + text + "' は浮動小数点数ではありません", "the message quotes the text",
                fuzz::Quoted(error.Message()));
    fuzz::Check(!form.valid || reference.Abs() >= top, "a text of the form fails only by overflow",
                fuzz::Quoted(text));
  }
  return 0;
}
