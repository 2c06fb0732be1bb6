#pragma once
// The two number texts of the window: the start mark as an integer text and
// the run time as a decimal text, with their parses.

#include <cstdint>
#include <string>

namespace experiment {

// "%i": a minus sign for negatives, digits without leading zeros.
std::string IntegerText(std::int32_t value);

// Leading spaces, optional sign, decimal digits or a hexadecimal form ("$",
// "x", "X", "0x", "0X"); nothing may follow. Raises platform::EConvertError
// ("'%s' は整数ではありません") for anything else or outside the 32-bit range.
std::int32_t ParseInteger(const std::string& text);

// At most 15 significant digits, no trailing zeros, the locale's decimal
// separator of the moment; fixed form from 0.0001 to below 1e15, exponent form
// otherwise.
std::string DecimalText(double value);

// Spaces, sign, digits with an optional separator, optional exponent, spaces.
// The separator may be the locale's of the moment or the full stop, so the
// program's own texts read back whatever the locale did meanwhile. Raises
// platform::EConvertError ("'%s' は浮動小数点数ではありません").
long double ParseDecimal(const std::string& text);

}  // namespace experiment
