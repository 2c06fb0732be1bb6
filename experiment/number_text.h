#pragma once
// The two number texts of the window: the start mark as an integer text and
// the run time as a decimal text, with their parses.

#include <cstdint>
#include <string>

#include "platform/extended.h"

namespace experiment {

// The messages of the two parses' conversion errors; %s is the failed text.
inline constexpr const char* kIntegerError = "'%s' は整数ではありません";
inline constexpr const char* kDecimalError = "'%s' は浮動小数点数ではありません";

// "%i": a minus sign for negatives, digits without leading zeros.
std::string IntegerText(std::int32_t value);

// Leading spaces, optional sign, decimal digits or a hexadecimal form ("$",
// "x", "X", "0x", "0X" after the sign); nothing may follow. The sign applies
// to the number the digits denote, hexadecimal ones too, and the result must
// lie in the 32-bit signed range: "-$80000000" reads, "$FFFFFFFF" fails.
// Raises platform::EConvertError ("'%s' は整数ではありません") otherwise.
std::int32_t ParseInteger(const std::string& text);

// At most 15 significant digits (18 taken first, then rounded half-up on the
// 16th), no trailing zeros, the locale's decimal separator of the moment;
// fixed form from 0.0001 to below 1e15, exponent form otherwise ("1E15",
// "1.5E-5"). Zero, negative zero too, is "0"; not-a-number and the
// infinities, which no field holds, are "NAN", "INF" and "-INF".
std::string DecimalText(double value);

// Spaces, sign, digits with an optional separator (the separator alone reads
// as zero), optional exponent, spaces. The separator may be the locale's of
// the moment or the full stop, so the program's own texts read back whatever
// the locale did meanwhile. The digits are read as one exact integer, rounded
// once, then scaled by the power of ten: the value is the extended value
// nearest to the text for up to 19 significant digits and a power of ten up
// to 10^27, and for every integer below 10^4932.
// Raises platform::EConvertError ("'%s' は浮動小数点数ではありません") for
// other texts and for values beyond the extended range.
platform::Extended ParseDecimal(const std::string& text);

}  // namespace experiment
