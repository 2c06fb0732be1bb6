/*
 * Keeps a label's size and accessible names in step with its caption. Changes of caption, font and
 * AutoSize all end in adjustSize, which does nothing while the layout loads and is called again
 * from Loaded. The caption also goes to the control that the label names, whichever of the two is
 * set first.
 */
#include "platform/label.h"

#include "platform/property_table.h"

namespace platform {

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  MakePeer(TControlKind::Label);
  SetAccessibleName("");
  SetParentColor(true);
}

void TLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  SetAccessibleName(caption_);
  adjustSize();
  nameFocusControl();
  ShowState(TShown::Text);
}

TPropertyResult TLabel::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TLabel> table{
      {"Caption", Call(&TLabel::SetCaption)},
      {"AutoSize", Member(&TLabel::autoSize_, &TLabel::adjustSize)},
      {"StatusLine", Member(&TLabel::statusLine_)},
      {"WordWrap", Only(false)},
      {"Alignment", Only("taLeftJustify")},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TControl::SetProperty(name, value); });
}

bool TLabel::SetReference(const std::string& name, TComponent* component) {
  if (name != "FocusControl") return false;
  // A component that is no TWinControl becomes null here, and the false returned makes the layout
  // builder fail.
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
  // An empty caption keeps the present width; only the height follows the measurement.
  const int width = caption_.empty() ? Width() : extent.x;
  const int height = extent.y;
  if (width != Width() || height != Height()) SetBounds(Left(), Top(), width, height);
}

}  // namespace platform
