#include "experiment/variant.h"

#include <cmath>

#include "experiment/number_text.h"
#include "platform/exceptions.h"

namespace experiment {

// A text whose value lies beyond the 64-bit range is no 64-bit number: it
// fails like any other text that is not one, rather than becoming infinite.
double Variant::AsDouble() const {
  if (const double* number = std::get_if<double>(&value_)) return *number;
  const std::string& text = std::get<std::string>(value_);
  const double number = ParseDecimal(text).ToDouble();
  if (std::isinf(number)) {
    throw platform::EConvertError(platform::FormatMessage(kDecimalError, text));
  }
  return number;
}

std::string Variant::AsText() const {
  if (const double* number = std::get_if<double>(&value_)) return DecimalText(*number);
  return std::get<std::string>(value_);
}

Variant operator-(const Variant& a, const Variant& b) {
  const platform::Extended difference = platform::Extended(a.AsDouble()) - platform::Extended(b.AsDouble());
  return Variant(difference.ToDouble());
}

}  // namespace experiment
