#include "platform/up_down.h"

#include "platform/dispatch.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {
namespace {
TUpDown*& heldSpinner() {
  static TUpDown* held = nullptr;
  return held;
}
}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::UpDown);
  SetTabStop(false);
}

TUpDown::~TUpDown() {
  if (heldSpinner() == this) heldSpinner() = nullptr;
  if (field_ && field_->Spinner() == this) field_->SetSpinner(nullptr, nullptr);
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
  if (pointerHeld_) return heldButton_ == btNext ? TUDPressed::Next : TUDPressed::Prev;
  if (keyHeld_) return keyButton_ == btNext ? TUDPressed::Next : TUDPressed::Prev;
  return TUDPressed::None;
}

void TUpDown::BeginPress(TUDBtnType button) {
  EndHeldPress();
  pointerHeld_ = true;
  heldButton_ = button;
  heldSpinner() = this;
  ShowState(TShown::Pressed);
  if (!repeat_) repeat_ = Toolkit().MakeTimer([this] { repeat(); });
  repeat_->Start(kRepeatDelayMs);
  Press(button);
}

void TUpDown::repeat() {
  if (!pointerHeld_) return;
  repeat_->Start(kRepeatPeriodMs);
  Press(heldButton_);
}

void TUpDown::EndPress() {
  if (repeat_) repeat_->Stop();
  if (heldSpinner() == this) heldSpinner() = nullptr;
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  ShowState(TShown::Pressed);
}

void TUpDown::EndHeldPress() {
  if (TUpDown* held = heldSpinner()) held->EndPress();
}

void TUpDown::KeyPress(TUDBtnType button) {
  if (!keyHeld_ || keyButton_ != button) {
    keyHeld_ = true;
    keyButton_ = button;
    ShowState(TShown::Pressed);
  }
  Press(button);
}

void TUpDown::KeyRelease() {
  if (!keyHeld_) return;
  keyHeld_ = false;
  ShowState(TShown::Pressed);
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
  if (field_ && field_->Spinner() == this) field_->SetSpinner(nullptr, nullptr);
  field_ = dynamic_cast<TEdit*>(component);
  if (field_) field_->SetSpinner(this, this);
  return field_ != nullptr;
}

bool TUpDown::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnClick") return platform::BindEvent(OnClick, methods, method);
  return false;
}

}  // namespace platform
