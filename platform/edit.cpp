#include "platform/edit.h"

#include "platform/property_table.h"

namespace platform {

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::Edit);
  SetTabStop(true);
  SetColor(clWindow);
}

TEdit::~TEdit() {
  if (arrows_) arrows_->FieldGone();
}

void TEdit::SetText(const std::string& text) {
  text_ = text;
  ShowState(TShown::Text);
}

void TEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  ShowState(TShown::ReadOnly);
}

void TEdit::TextEdited(const std::string& text) {
  if (readOnly_) return ShowState(TShown::Text);  // nothing but the program writes it
  text_ = text;
}

bool TEdit::KeyDown(TKey key, unsigned shift) {
  if (!arrows_ || (shift & kModifiers) || (key != TKey::Up && key != TKey::Down)) return false;
  arrows_->ArrowKeyDown(key == TKey::Up);
  return true;
}

bool TEdit::KeyUp(TKey key, unsigned) {
  if (!arrows_ || (key != TKey::Up && key != TKey::Down)) return false;
  arrows_->ArrowKeyUp();
  return true;
}

void TEdit::FocusEntered(bool byKeyboard) {
  TWinControl::FocusEntered(byKeyboard);
  if (byKeyboard) ShowState(TShown::SelectAll);
}

void TEdit::FocusLeft() {
  if (arrows_) arrows_->ArrowKeyUp();
  TWinControl::FocusLeft();
}

TPropertyResult TEdit::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TEdit> table{
      {"Text", Call(&TEdit::SetText)},
      {"ReadOnly", Call(&TEdit::SetReadOnly)},
      {"AutoSelect", Only(true)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

}  // namespace platform
