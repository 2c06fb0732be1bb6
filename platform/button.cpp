#include "platform/button.h"

#include "platform/dispatch.h"
#include "platform/published.h"

namespace platform {

void TButton::Click() {
  if (OnClick) Dispatch([this] { OnClick(this); });
}

bool TButton::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return SetCaption(value.AsText()), true;
  return TWinControl::SetProperty(name, value);
}

bool TButton::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

bool TBitBtn::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Kind") return value.AsText() == "bkCustom";
  return TButton::SetProperty(name, value);
}

}  // namespace platform
