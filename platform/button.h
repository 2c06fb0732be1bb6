#pragma once
// Push buttons: OnClick on a mouse click, and on Space or Enter while the
// button has the keyboard focus. Enter clicks once per press: a held Enter
// that the system repeats clicks no more (as Space, which clicks on its
// release, the toolkit's own button does).

#include <string>

#include "platform/controls.h"

namespace platform {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // Presses the button from code, as a click would.
  void Click();

  TNotifyEvent OnClick;

  bool KeyDown(TKey key, unsigned shift) override;
  // The native button's own click (the mouse, Space) and assistive
  // technology's Press.
  bool OnAction(TAccessibleAction action, double value) override;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;

 private:
  std::string caption_;
};

// A button that may carry a glyph; this program's has none (Kind bkCustom).
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
};

}  // namespace platform
