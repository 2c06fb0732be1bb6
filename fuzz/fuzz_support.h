#pragma once
// Shared by the fuzz targets: a failed property stops the run with a report.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Fail(const char* property, const std::string& detail) {
  std::fprintf(stderr, "property broken: %s\n  %s\n", property, detail.c_str());
  std::abort();
}

inline void Check(bool holds, const char* property, const std::string& detail) {
  if (!holds) Fail(property, detail);
}

// Printable form of an input for the report.
inline std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

// The separator that the first input byte selects, so that one corpus covers
// the full stop, a one-byte locale separator and a multi-byte one.
inline const char* SeparatorFor(unsigned char selector) {
  static const char* const kSeparators[] = {".", ",", "\u066B"};
  return kSeparators[selector % 3];
}

}  // namespace fuzz
