#include "platform/format_settings.h"

#include <algorithm>

namespace platform {
namespace {
std::string& separator() {
  static std::string value = ".";
  return value;
}
std::vector<std::string>& seen() {
  static std::vector<std::string> values{"."};
  return values;
}
}  // namespace

const std::string& DecimalSeparator() { return separator(); }

const std::vector<std::string>& DecimalSeparatorsSeen() { return seen(); }

void SetDecimalSeparator(std::string value) {
  separator() = value.empty() ? std::string(".") : std::move(value);
  if (std::find(seen().begin(), seen().end(), separator()) == seen().end()) seen().push_back(separator());
}

}  // namespace platform
