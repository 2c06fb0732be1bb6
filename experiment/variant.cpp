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
  const double number = static_cast<double>(ParseDecimal(text));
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
  const long double difference = static_cast<long double>(a.AsDouble()) - static_cast<long double>(b.AsDouble());
  return Variant(static_cast<double>(difference));
}

}  // namespace experiment
