#pragma once
// A small variant: a text or a 64-bit floating-point value, with subtraction.

#include <string>
#include <utility>
#include <variant>

namespace experiment {

class Variant {
 public:
  explicit Variant(std::string text) : value_(std::move(text)) {}
  explicit Variant(double number) : value_(number) {}

  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  // A text variant converts with the locale-aware decimal parse, rounded to
  // 64 bits; a text beyond the 64-bit range fails like a text that is no number.
  double AsDouble() const;
  // A text variant gives its text, a number variant its decimal text.
  std::string AsText() const;

  // Both operands as 64-bit values, the difference formed in extended
  // precision and rounded to 64 bits; the result is a double variant.
  friend Variant operator-(const Variant& a, const Variant& b);

 private:
  std::variant<std::string, double> value_;
};

}  // namespace experiment
