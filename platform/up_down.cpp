#include "platform/up_down.h"

#include "platform/edit.h"

#include "platform/dispatch.h"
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

bool TUpDown::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Min") return min_ = value.AsInt(), true;
  if (name == "Max") return max_ = value.AsInt(), true;
  if (name == "Position") return position_ = value.AsInt(), true;
  if (name == "Increment") return increment_ = value.AsInt(), true;
  if (name == "Wrap") return wrap_ = value.AsBool(), true;
  if (name == "Orientation") return value.AsText() == "udVertical";
  return TWinControl::SetProperty(name, value);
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
