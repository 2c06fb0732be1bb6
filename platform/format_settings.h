#pragma once
// The user's number format: the decimal separator of the locale.

#include <string>

namespace platform {

// The decimal separator of the moment, as UTF-8 (one character). It is read
// from the system locale when the application starts and again whenever the
// system announces a change of its settings; the full stop when the locale
// gives none.
const std::string& DecimalSeparator();

// Sets the separator; the application calls it on start and on a locale
// change, tests call it to simulate a locale.
void SetDecimalSeparator(std::string separator);

// Reads the separator from the system locale now (needs no running app).
void ReadDecimalSeparatorFromSystem();

}  // namespace platform
