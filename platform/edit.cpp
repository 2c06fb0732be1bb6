#include "platform/edit.h"

namespace platform {

bool TEdit::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Text") return SetText(value.AsText()), true;
  if (name == "ReadOnly") return SetReadOnly(value.AsBool()), true;
  if (name == "AutoSelect") return value.AsBool();
  return TWinControl::SetProperty(name, value);
}

}  // namespace platform
