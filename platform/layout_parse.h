#pragma once
// The layout text as a tree, before any component exists. The parse knows
// the format only, no component class.
//
// The format, one statement per line:
//   object Name: TClass      begins an object (the first one is the form)
//     Property = value       an integer (decimal, or hexadecimal after $),
//                            'text' ('' for a quote), an identifier, or a
//                            set [a, b]
//     OnEvent = MethodName   binds an event to a published method
//   end                      closes the object
// Blank lines and lines starting with // are skipped. Objects nested in an
// object belong to it, in the order they appear.

#include <string>
#include <string_view>
#include <vector>

#include "platform/property_value.h"

namespace platform {

struct TLayoutProperty {
  std::string name;
  TPropertyValue value;
  int line = 0;
};

struct TLayoutObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<TLayoutProperty> properties;  // in the order of the text
  std::vector<TLayoutObject> children;      // in the order of the text
};

// The form's object with everything inside it. Throws Exception("layout,
// line N: ...") when the text is malformed.
TLayoutObject ParseLayout(std::string_view text);

// Throws the error of a layout that cannot be read or built:
// Exception("layout, line N: what").
[[noreturn]] void ThrowLayoutError(int line, const std::string& what);

// True for a property that names an event (On followed by a capital).
bool IsEventName(const std::string& name);

}  // namespace platform
