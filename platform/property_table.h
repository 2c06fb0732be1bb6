#pragma once
// A component's layout properties, declared once as a table of name and
// setter. The setters below read the value in the kind that the property
// takes, and refuse any other kind:
//   Member(&C::member [, &C::then])  an integer, True/False or 'text' into a
//                                    member, then an optional step
//   Call(&C::SetX)                   the same, handed to a setter
//   Enum(&C::member, {{"name", value}, ...} [, &C::then])
//                                    one of the named values of an enumeration
//   Only("ident") / Only(0)          accepted only as the layout gives it: a
//                                    setting this program never varies
// A table answers Unknown for a name it does not hold, so that the caller
// asks its base class next.

#include <climits>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/property_value.h"

namespace platform {

// The value in the kind that a setter of type T takes; false for another kind.
inline bool ReadPropertyValue(const TPropertyValue& value, int& out) {
  if (value.kind != TPropertyValue::Kind::Integer || value.integer < INT_MIN || value.integer > INT_MAX) return false;
  out = static_cast<int>(value.integer);
  return true;
}
inline bool ReadPropertyValue(const TPropertyValue& value, bool& out) {
  if (value.kind != TPropertyValue::Kind::Identifier) return false;
  if (value.text == "True" || value.text == "true") return out = true, true;
  if (value.text == "False" || value.text == "false") return out = false, true;
  return false;
}
inline bool ReadPropertyValue(const TPropertyValue& value, std::string& out) {
  if (value.kind != TPropertyValue::Kind::String) return false;
  out = value.text;
  return true;
}

template <class C>
using TPropertySetter = std::function<bool(C&, const TPropertyValue&)>;

template <class C>
class TPropertyTable {
 public:
  struct Entry {
    const char* name;
    TPropertySetter<C> set;
  };
  TPropertyTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  TPropertyResult Set(C& component, const std::string& name, const TPropertyValue& value) const {
    for (const Entry& entry : entries_)
      if (name == entry.name) return entry.set(component, value) ? TPropertyResult::Assigned : TPropertyResult::Unfit;
    return TPropertyResult::Unknown;
  }

 private:
  std::vector<Entry> entries_;
};

// Runs the step after a member was set: a member function of the class or
// of a base, or nothing.
template <class C, class Then>
void RunThen(C& component, Then then) {
  if constexpr (!std::is_null_pointer_v<Then>) (component.*then)();
}

template <class C, class T, class Then = std::nullptr_t>
TPropertySetter<C> Member(T C::*field, Then then = nullptr) {
  return [field, then](C& component, const TPropertyValue& value) {
    T read{};
    if (!ReadPropertyValue(value, read)) return false;
    component.*field = std::move(read);
    RunThen(component, then);
    return true;
  };
}

template <class C, class Arg>
TPropertySetter<C> Call(void (C::*set)(Arg)) {
  return [set](C& component, const TPropertyValue& value) {
    std::decay_t<Arg> read{};
    if (!ReadPropertyValue(value, read)) return false;
    (component.*set)(std::move(read));
    return true;
  };
}

template <class C, class E, class Then = std::nullptr_t>
TPropertySetter<C> Enum(E C::*field, std::initializer_list<std::pair<const char*, E>> names, Then then = nullptr) {
  return [field, then, named = std::vector<std::pair<const char*, E>>(names)](C& component,
                                                                               const TPropertyValue& value) {
    if (value.kind != TPropertyValue::Kind::Identifier) return false;
    for (const auto& [name, e] : named) {
      if (value.text != name) continue;
      component.*field = e;
      RunThen(component, then);
      return true;
    }
    return false;
  };
}

inline auto Only(const char* identifier) {
  return [identifier = std::string(identifier)](auto&, const TPropertyValue& value) {
    return value.kind == TPropertyValue::Kind::Identifier && value.text == identifier;
  };
}
inline auto Only(bool expected) {
  return [expected](auto&, const TPropertyValue& value) {
    bool read = false;
    return ReadPropertyValue(value, read) && read == expected;
  };
}
inline auto Only(int expected) {
  return [expected](auto&, const TPropertyValue& value) {
    int read = 0;
    return ReadPropertyValue(value, read) && read == expected;
  };
}

// The result of a table, or of the base class when the table has no such
// property.
template <class Base>
TPropertyResult OrBase(TPropertyResult result, Base&& base) {
  return result == TPropertyResult::Unknown ? base() : result;
}

}  // namespace platform
