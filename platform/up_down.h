#pragma once
// A spinner with an upper and a lower arrow. It keeps a position of its own,
// Min to Max by Increment, that nothing else reads. A press that moves the
// position raises OnClick with the arrow; one that cannot (down at Min, up at
// Max, without Wrap) raises nothing.
//
// An arrow held under the pointer presses once, again after 400 ms and then
// every 100 ms until it is released, or until an error box opens (which
// ends every held press: its release would never come, and every repeat
// would open another box).
//
// The spinner takes no focus of its own. The field that it serves (Field in
// the layout) lends it the keyboard (see edit.h), and the field's text is
// what assistive technology reads as the spinner's value. Unlike an
// associated field, nothing writes the position into it.

#include <functional>
#include <memory>

#include "platform/controls.h"
#include "platform/edit.h"

namespace platform {

enum TUDBtnType { btNext = 0, btPrev = 1 };  // upper arrow, lower arrow
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// The arrow that is shown pressed.
enum class TUDPressed { None, Next, Prev };

class TUpDown : public TWinControl, private TFieldArrows {
 public:
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;

  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatPeriodMs = 100;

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
  // The field's key holds an arrow down (each key repeat presses again), and
  // lets it go.
  void KeyPress(TUDBtnType button);
  void KeyRelease();
  // Ends the press that the pointer holds on any spinner.
  static void EndHeldPress();

  TUDClickEvent OnClick;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;
  bool IsReference(const std::string& name) const override { return name == "Field"; }
  bool SetReference(const std::string& name, TComponent* component) override;

 private:
  void repeat();
  void ArrowKeyDown(bool up) override { KeyPress(up ? btNext : btPrev); }
  void ArrowKeyUp() override { KeyRelease(); }
  void FieldGone() override { field_ = nullptr; }

  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  bool wrap_ = false;
  TEdit* field_ = nullptr;
  bool pointerHeld_ = false;
  TUDBtnType heldButton_ = btNext;
  bool keyHeld_ = false;
  TUDBtnType keyButton_ = btNext;
  std::unique_ptr<TTimerPeer> repeat_;
};

}  // namespace platform
