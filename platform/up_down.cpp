#include "platform/up_down.h"

#include "platform/edit.h"

#include "platform/dispatch.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {

void TUpDown::Press(TUDBtnType button) {
  int next = button == btNext ? position_ + increment_ : position_ - increment_;
  if (next > max_) next = wrap_ ? min_ : max_;
  if (next < min_) next = wrap_ ? max_ : min_;
  if (next == position_) return;
  position_ = next;
  if (OnClick) Dispatch([this, button] { OnClick(this, button); });
}

TPropertyResult TUpDown::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TUpDown> table{
      {"Min", Member(&TUpDown::min_)},
      {"Max", Member(&TUpDown::max_)},
      {"Position", Member(&TUpDown::position_)},
      {"Increment", Member(&TUpDown::increment_)},
      {"Wrap", Member(&TUpDown::wrap_)},
      {"Orientation", Only("udVertical")},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

bool TUpDown::SetReference(const std::string& name, TComponent* component) {
  if (name != "Field") return TWinControl::SetReference(name, component);
  field_ = dynamic_cast<TEdit*>(component);
  return field_ != nullptr;
}

TUpDown* SpinnerOf(const TEdit& field) {
  if (!field.Owner()) return nullptr;
  for (TComponent* c : field.Owner()->Components())
    if (auto* spinner = dynamic_cast<TUpDown*>(c); spinner && spinner->Field() == &field) return spinner;
  return nullptr;
}

bool TUpDown::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

}  // namespace platform
