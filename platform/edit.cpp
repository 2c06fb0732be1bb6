#include "platform/edit.h"

#include "platform/property_table.h"

namespace platform {

TPropertyResult TEdit::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TEdit> table{
      {"Text", Call(&TEdit::SetText)},
      {"ReadOnly", Call(&TEdit::SetReadOnly)},
      {"AutoSelect", Only(true)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

}  // namespace platform
