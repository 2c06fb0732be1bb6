#pragma once
// The user's number format: the decimal separator of the locale.

#include <string>
#include <vector>

namespace platform {

// The decimal separator of the moment, as UTF-8 (one character). It is read
// from the system locale when the application starts and again whenever the
// system announces a change of its settings; the full stop when the locale
// gives none.
const std::string& DecimalSeparator();

// Every separator that has been in force since the program started, the
// full stop first: a text that the program wrote under any of them still
// reads after the locale changed (the program writes no group separators).
const std::vector<std::string>& DecimalSeparatorsSeen();

// Sets the separator; the application calls it on start and on a locale
// change, tests call it to simulate a locale.
void SetDecimalSeparator(std::string separator);

// Reads the separator from the system locale now (needs no running app).
void ReadDecimalSeparatorFromSystem();

}  // namespace platform
