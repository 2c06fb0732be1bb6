#include "platform/up_down.h"

#include "platform/dispatch.h"
#include "platform/edit.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {
TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::UpDown);
  SetTabStop(false);
}

TUpDown::~TUpDown() {
  if (field_ && field_->Spinner() == this) field_->SetSpinner(nullptr);
}

void TUpDown::Press(TUDBtnType button) {
  int next = button == btNext ? position_ + increment_ : position_ - increment_;
  if (next > max_) next = wrap_ ? min_ : max_;
  if (next < min_) next = wrap_ ? max_ : min_;
  if (next == position_) return;
  position_ = next;
  if (OnClick) Dispatch([this, button] { OnClick(this, button); });
}

TUDPressed TUpDown::Pressed() const {
  if (held_.Held()) return heldButton_ == btNext ? TUDPressed::Next : TUDPressed::Prev;
  if (keyHeld_) return keyButton_ == btNext ? TUDPressed::Next : TUDPressed::Prev;
  return TUDPressed::None;
}

void TUpDown::BeginPress(TUDBtnType button) {
  THeldPress::EndAny();
  heldButton_ = button;
  held_.Begin(
      [this, button] {
        Press(button);
        return true;
      },
      [this] { ShowState(TShown::Pressed); });
  if (held_.Held()) ShowState(TShown::Pressed);
}

void TUpDown::EndPress() { held_.End(); }

void TUpDown::OnPointerDown(TPart part, int) {
  if (part == TPart::UpperArrow || part == TPart::LowerArrow) BeginPress(part == TPart::UpperArrow ? btNext : btPrev);
}

bool TUpDown::OnAction(TAccessibleAction action, double) {
  if (action != TAccessibleAction::Increase && action != TAccessibleAction::Decrease) return false;
  Press(action == TAccessibleAction::Increase ? btNext : btPrev);
  return true;
}

bool TUpDown::KeyDown(TKey key, unsigned shift) {
  if ((shift & kModifiers) || (key != TKey::Up && key != TKey::Down)) return false;
  const TUDBtnType button = key == TKey::Up ? btNext : btPrev;
  if (!keyHeld_ || keyButton_ != button) {
    keyHeld_ = true;
    keyButton_ = button;
    ShowState(TShown::Pressed);
  }
  Press(button);
  return true;
}

bool TUpDown::KeyUp(TKey key, unsigned) {
  if (key != TKey::Up && key != TKey::Down) return false;
  if (keyHeld_) {
    keyHeld_ = false;
    ShowState(TShown::Pressed);
  }
  return true;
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
  if (field_ && field_->Spinner() == this) field_->SetSpinner(nullptr);
  field_ = dynamic_cast<TEdit*>(component);
  if (field_) field_->SetSpinner(this);
  return field_ != nullptr;
}

bool TUpDown::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

}  // namespace platform
