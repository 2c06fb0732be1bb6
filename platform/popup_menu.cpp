#include "platform/popup_menu.h"

#include "platform/dispatch.h"
#include "platform/published.h"

namespace platform {

void TMenuItem::Click() {
  if (OnClick) Dispatch([this] { OnClick(this); });
}

bool TMenuItem::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return caption_ = value.AsText(), true;
  if (name == "Checked") return checked_ = value.AsBool(), true;
  if (name == "AutoCheck") return !value.AsBool();  // the handler alone sets the mark
  return TComponent::SetProperty(name, value);
}

bool TMenuItem::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

bool TPopupMenu::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "AutoPopup") return value.AsBool();
  return TComponent::SetProperty(name, value);
}

}  // namespace platform
