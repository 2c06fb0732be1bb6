#include "platform/button.h"

#include "platform/dispatch.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::Button);
  SetTabStop(true);
}

void TButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  ShowState(TShown::Text);
  SetAccessibleName(caption_);
}

void TButton::Click() {
  if (OnClick) Dispatch([this] { OnClick(this); });
}

bool TButton::KeyDown(TKey key, unsigned shift) {
  if (key != TKey::Enter || (shift & kShortcutModifiers)) return false;
  if (!(shift & ssRepeat)) Click();
  return true;
}

bool TButton::OnAction(TAccessibleAction action, double) {
  if (action != TAccessibleAction::Press) return false;
  Click();
  return true;
}

TPropertyResult TButton::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TButton> table{
      {"Caption", Call(&TButton::SetCaption)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

bool TButton::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

TPropertyResult TBitBtn::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TBitBtn> table{
      {"Kind", Only("bkCustom")},  // no glyph
  };
  return OrBase(table.Set(*this, name, value), [&] { return TButton::SetProperty(name, value); });
}

}  // namespace platform
