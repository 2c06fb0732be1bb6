#pragma once
// A spinner with an upper and a lower arrow. It keeps a position of its own,
// Min to Max by Increment, that nothing else reads. A press that moves the
// position raises OnClick with the arrow; one that cannot (down at Min, up at
// Max, without Wrap) raises nothing.
//
// An arrow held under the pointer presses once, again after 400 ms and then
// every 100 ms until it is released, or until an error box opens
// (held_press.h). Assistive technology's Increase and Decrease press the
// upper and the lower arrow once.
//
// The spinner takes no focus of its own. The field that it serves (Field in
// the layout) lends it the keyboard: its KeyDown and KeyUp are the field's
// keys (edit.h), of which it takes the plain Up and Down. The field's text is
// what assistive technology reads as the spinner's value. Unlike an
// associated field, nothing writes the position into it.

#include <functional>
#include <memory>

#include "platform/controls.h"
#include "platform/held_press.h"

namespace platform {

class TEdit;

enum TUDBtnType { btNext = 0, btPrev = 1 };  // upper arrow, lower arrow
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// The arrow that is shown pressed.
enum class TUDPressed { None, Next, Prev };

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;

  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Increment() const { return increment_; }
  bool Wrap() const { return wrap_; }
  TEdit* Field() const { return field_; }
  TUDPressed Pressed() const;

  // One press of an arrow, as a click on it does.
  void Press(TUDBtnType button);
  // The pointer holds an arrow down, and lets it go.
  void BeginPress(TUDBtnType button);
  void EndPress();
  // The field's keys: a plain Up or Down holds the upper or lower arrow down
  // (each of the system's repeats presses again) until its release.
  bool KeyDown(TKey key, unsigned shift) override;
  bool KeyUp(TKey key, unsigned shift) override;
  void OnPointerDown(TPart part, int at) override;
  void OnPointerUp() override { EndPress(); }
  bool OnAction(TAccessibleAction action, double value) override;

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
  TUDBtnType heldButton_ = btNext;
  bool keyHeld_ = false;
  TUDBtnType keyButton_ = btNext;
  THeldPress held_;
};

}  // namespace platform
