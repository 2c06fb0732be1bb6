/*
 * Runs item clicks and opens menus through the toolkit, and sets layout properties from tables
 * that leave unlisted names to TComponent.
 */
#include "platform/popup_menu.h"

#include "platform/dispatch.h"
#include "platform/peer.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {

void TMenuItem::Click() {
  if (OnClick) Dispatch([this] { OnClick(this); });
}

TPropertyResult TMenuItem::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TMenuItem> table{
      {"Caption", Member(&TMenuItem::caption_)},
      {"Checked", Member(&TMenuItem::checked_)},
      {"AutoCheck", Only(false)},  // the handler alone sets the mark
  };
  // Only Unknown goes on to the base: AutoCheck = True is Unfit and stops here.
  return OrBase(table.Set(*this, name, value), [&] { return TComponent::SetProperty(name, value); });
}

// A method name that is not published returns false and also empties OnClick. The call is
// qualified because this member hides the free BindEvent.
bool TMenuItem::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

void TPopupMenu::Popup(int x, int y) { Toolkit().ShowMenu(*this, x, y); }

// AutoPopup = True counts as Assigned though nothing is stored; False is Unfit.
TPropertyResult TPopupMenu::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TPopupMenu> table{
      {"AutoPopup", Only(true)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TComponent::SetProperty(name, value); });
}

}  // namespace platform
