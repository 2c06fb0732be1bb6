// Extended: the portable implementation against the processor's own format,
// for every operation. The input is two operands of 10 bytes each (mantissa,
// then sign and exponent, as the processor stores them) and a double of 8
// bytes; a shorter input is padded with zeros. The operands are made into the
// encodings that arithmetic produces (the leading bit set exactly for the
// exponents above zero), so denormals, infinities and NaNs all occur.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/extended.h"

namespace {

using platform::Extended;
namespace portable = platform::extended_portable;
namespace native = platform::extended_native;

Extended Operand(const std::uint8_t* bytes) {
  std::uint64_t mantissa;
  std::uint16_t signExponent;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  if ((signExponent & 0x7FFF) == 0) {
    mantissa &= ~Extended::kLeadingBit;
  } else {
    mantissa |= Extended::kLeadingBit;
  }
  return Extended::FromBits(signExponent, mantissa);
}

std::string Shown(Extended x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.SignExponent()),
                static_cast<unsigned long long>(x.Mantissa()));
  return text;
}

bool Same(Extended a, Extended b) { return (a.IsNaN() && b.IsNaN()) || a.SameBits(b); }
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[28] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const Extended a = Operand(bytes), b = Operand(bytes + 10);
  double d;
  std::memcpy(&d, bytes + 20, sizeof d);
  const std::string detail = Shown(a) + " " + Shown(b);

  fuzz::Check(Same(portable::Add(a, b), native::Add(a, b)), "a + b", detail);
  fuzz::Check(Same(portable::Sub(a, b), native::Sub(a, b)), "a - b", detail);
  fuzz::Check(Same(portable::Mul(a, b), native::Mul(a, b)), "a * b", detail);
  fuzz::Check(Same(portable::Div(a, b), native::Div(a, b)), "a / b", detail);
  fuzz::Check(portable::Compare(a, b) == native::Compare(a, b), "compare", detail);
  fuzz::Check(Same(portable::ToDouble(a), native::ToDouble(a)), "to double", detail);
  fuzz::Check(portable::TruncToInt32(a) == native::TruncToInt32(a), "truncation", detail);
  const Extended magnitude = a.Abs();
  if (!magnitude.IsNaN() && portable::Compare(magnitude, Extended(~std::uint64_t{0})) <= 0) {
    fuzz::Check(portable::RoundToUInt64(magnitude) == native::RoundToUInt64(magnitude), "rounding to an integer",
                detail);
  }
  fuzz::Check(Same(portable::FromDouble(d), native::FromDouble(d)), "from double", std::to_string(d));
  // The double's neighbourhood in extended: a + d rounds across both formats.
  const Extended wide = portable::FromDouble(d);
  fuzz::Check(Same(portable::Add(a, wide), native::Add(a, wide)), "a + double", detail);
  fuzz::Check(Same(portable::Mul(wide, b), native::Mul(wide, b)), "double * b", detail);
  return 0;
}
