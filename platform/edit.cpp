#include "platform/edit.h"

#include "platform/property_table.h"

namespace platform {

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::Edit);
  SetTabStop(true);
  SetColor(clWindow);
}

TEdit::~TEdit() {
  // The spinner serves no field from now on.
  if (spinner_) spinner_->SetReference("Field", nullptr);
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

bool TEdit::KeyDown(TKey key, unsigned shift) { return spinner_ && spinner_->KeyDown(key, shift); }

bool TEdit::KeyUp(TKey key, unsigned shift) { return spinner_ && spinner_->KeyUp(key, shift); }

bool TEdit::OnAction(TAccessibleAction action, double value) { return spinner_ && spinner_->OnAction(action, value); }

void TEdit::FocusEntered(bool byKeyboard) {
  TWinControl::FocusEntered(byKeyboard);
  if (byKeyboard) ShowState(TShown::SelectAll);
}

void TEdit::FocusLeft() {
  if (spinner_) spinner_->KeyUp(TKey::Up, ssNone);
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
