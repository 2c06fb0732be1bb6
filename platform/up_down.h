#pragma once
// A spinner with an upper and a lower arrow. It keeps a position of its own,
// Min to Max by Increment, that nothing else reads. A press that moves the
// position raises OnClick with the arrow; one that cannot (down at Min, up at
// Max, without Wrap) raises nothing. A held arrow repeats.
//
// The spinner takes no focus of its own. The field that it serves (Field in
// the layout) lends it the keyboard: there Up and Down press the upper and
// the lower arrow, repeating while held, and the field's text is what
// assistive technology reads as the spinner's value. Unlike an associated
// field, nothing writes the position into it.

#include <functional>

#include "platform/controls.h"

namespace platform {

class TEdit;

enum TUDBtnType { btNext = 0, btPrev = 1 };  // upper arrow, lower arrow
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);  // binding

  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Increment() const { return increment_; }
  bool Wrap() const { return wrap_; }
  TEdit* Field() const { return field_; }

  // One press of an arrow, as a click on it does.
  void Press(TUDBtnType button);

  TUDClickEvent OnClick;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;
  bool IsReference(const std::string& name) const override { return name == "Field"; }
  bool SetReference(const std::string& name, TComponent* component) override;

 private:
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  bool wrap_ = false;
  TEdit* field_ = nullptr;
};

// The spinner that a field lends its keyboard to, or nullptr.
TUpDown* SpinnerOf(const TEdit& field);

}  // namespace platform
