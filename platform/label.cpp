#include "platform/label.h"

namespace platform {

void TLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  SetAccessibleName(caption_);
  adjustSize();
  nameFocusControl();
  Invalidate();
}

bool TLabel::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return SetCaption(value.AsText()), true;
  if (name == "AutoSize") {
    autoSize_ = value.AsBool();
    adjustSize();
    return true;
  }
  if (name == "StatusLine") return statusLine_ = value.AsBool(), true;
  if (name == "WordWrap") return !value.AsBool();
  if (name == "Alignment") return value.AsText() == "taLeftJustify";
  return TControl::SetProperty(name, value);
}

bool TLabel::SetReference(const std::string& name, TComponent* component) {
  if (name != "FocusControl") return false;
  focusControl_ = dynamic_cast<TWinControl*>(component);
  nameFocusControl();
  return focusControl_ != nullptr;
}

void TLabel::nameFocusControl() {
  if (focusControl_) focusControl_->SetAccessibleName(caption_);
}

void TLabel::Loaded() {
  TControl::Loaded();
  adjustSize();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  adjustSize();
}

void TLabel::adjustSize() {
  // Measured once the layout has set caption and font, not once per property.
  if (!autoSize_ || Loading()) return;
  const TPoint extent = TextExtent(caption_);
  const int width = caption_.empty() ? Width() : extent.x;
  const int height = extent.y;
  if (width != Width() || height != Height()) SetBounds(Left(), Top(), width, height);
}

}  // namespace platform
