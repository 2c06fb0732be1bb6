/*
 * Fills message templates in one pass over the pattern, so a "%s" inside the inserted argument is
 * left as it stands.
 */
#include "platform/exceptions.h"

namespace platform {

std::string FormatMessage(const std::string& pattern, const std::string& argument) {
  std::string out;
  out.reserve(pattern.size() + argument.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      out += argument;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace platform
