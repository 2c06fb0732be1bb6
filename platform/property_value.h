#pragma once
// A value of a property as a layout writes it, and what became of assigning
// one.

#include <string>
#include <vector>

namespace platform {

struct TPropertyValue {
  enum class Kind { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
  long long integer = 0;
  std::string text;                // String and Identifier
  std::vector<std::string> items;  // Set
};

enum class TPropertyResult {
  Assigned,
  Unknown,  // the component has no property of that name
  Unfit,    // it has, but the value is not one it takes
};

}  // namespace platform
