#pragma once
// A one-line text field. It keeps its text and whether it is read-only; this
// program's fields are read-only, so that only the handlers write them. The
// text is selected when the field gets the focus by the keyboard; a right
// click shows the system's own edit menu.
//
// A field that a spinner serves (the spinner's Field) lends it Up and Down:
// the plain key presses the spinner's arrow and shows it pressed until the
// key is released; the system's key repeat repeats the press. With any
// modifier (Shift, Ctrl, Alt or Meta) Up and Down stay the field's own, as in
// any text field: Shift extends the selection, the others are the system's
// shortcuts. The same rule holds for every binding.

#include <string>

#include "platform/controls.h"

namespace platform {

class TUpDown;

// What a field lends its Up and Down keys to: the spinner (up_down.h).
class TFieldArrows {
 public:
  virtual void ArrowKeyDown(bool up) = 0;
  virtual void ArrowKeyUp() = 0;
  virtual void FieldGone() = 0;

 protected:
  ~TFieldArrows() = default;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // The spinner that the field lends its Up and Down keys to, or nullptr;
  // the spinner sets it when the layout names the field as its Field.
  TUpDown* Spinner() const { return spinner_; }
  void SetSpinner(TUpDown* spinner, TFieldArrows* arrows) {
    spinner_ = spinner;
    arrows_ = arrows;
  }

  // The pupil changed the text of a field that is not read-only.
  void TextEdited(const std::string& text);
  bool KeyDown(TKey key, unsigned shift) override;
  bool KeyUp(TKey key, unsigned shift) override;
  void FocusEntered(bool byKeyboard) override;
  void FocusLeft() override;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  std::string text_;
  bool readOnly_ = false;
  TUpDown* spinner_ = nullptr;
  TFieldArrows* arrows_ = nullptr;
};

}  // namespace platform
