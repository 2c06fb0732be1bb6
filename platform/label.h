#pragma once
// A one-line text on its parent's colour. It sizes itself to its text unless
// AutoSize is off; a longer text is cut at the right edge, never wrapped.

#include <string>

#include "platform/controls.h"

namespace platform {

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool AutoSize() const { return autoSize_; }
  // The control that the label names (its accessible name is the caption).
  TWinControl* FocusControl() const { return focusControl_; }
  // A status line: assistive technology announces each new caption.
  bool StatusLine() const { return statusLine_; }

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool IsReference(const std::string& name) const override { return name == "FocusControl"; }
  bool SetReference(const std::string& name, TComponent* component) override;
  void Loaded() override;

 protected:
  void FontChanged() override;

 private:
  void adjustSize();
  void nameFocusControl();

  std::string caption_;
  bool autoSize_ = true;
  bool statusLine_ = false;
  TWinControl* focusControl_ = nullptr;
};

}  // namespace platform
