#pragma once
// Extended values in test failures: the value as a double and the exact bits.
#include <cstdio>
#include <ostream>

#include "platform/extended.h"

namespace platform {

inline void PrintTo(const Extended& x, std::ostream* out) {
  char bits[40];
  std::snprintf(bits, sizeof bits, "%04X:%016llX", static_cast<unsigned>(x.SignExponent()),
                static_cast<unsigned long long>(x.Mantissa()));
  *out << x.ToDouble() << " [" << bits << "]";
}

}  // namespace platform
