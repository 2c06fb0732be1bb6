#pragma once
// A one-line text field. It keeps its text and whether it is read-only; this
// program's fields are read-only, so that only the handlers write them. The
// text is selected when the field gets the focus by the keyboard; a right
// click shows the system's own edit menu.
//
// A field that a spinner serves (the spinner's Field) lends it its keys: the
// spinner takes the plain Up and Down, which press its arrow and show it
// pressed until the key is released; the system's key repeat repeats the
// press (up_down.h). With any modifier (Shift, Ctrl, Alt or Meta) Up and Down
// stay the field's own, as in any text field: Shift extends the selection,
// the others are the system's shortcuts. The same rule holds for every
// binding. A held key is let go when the field loses the focus.

#include <string>

#include "platform/controls.h"

namespace platform {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // The spinner that the field lends its keys to, or nullptr; the spinner
  // sets it when the layout names the field as its Field.
  TWinControl* Spinner() const { return spinner_; }
  void SetSpinner(TWinControl* spinner) { spinner_ = spinner; }

  // The pupil changed the text of a field that is not read-only.
  void TextEdited(const std::string& text);
  void OnTextEdited(const std::string& text) override { TextEdited(text); }
  // A spin button's Increase and Decrease are its spinner's.
  bool OnAction(TAccessibleAction action, double value) override;
  bool KeyDown(TKey key, unsigned shift) override;
  bool KeyUp(TKey key, unsigned shift) override;
  void FocusEntered(bool byKeyboard) override;
  void FocusLeft() override;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  std::string text_;
  bool readOnly_ = false;
  TWinControl* spinner_ = nullptr;
};

}  // namespace platform
