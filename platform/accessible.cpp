#include "platform/accessible.h"

#include <algorithm>
#include <cstdlib>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {
namespace {

// The label whose caption names a control: one that an owner of the control
// owns.
const TLabel* captionOf(const TControl& control) {
  for (const TComponent* c = control.Owner(); c; c = c->Owner())
    for (const TComponent* owned : c->Components())
      if (auto* label = dynamic_cast<const TLabel*>(owned); label && label->FocusControl() == &control) return label;
  return nullptr;
}

// True when a control inside the group is named by the group's name.
bool repeatsCaptionInside(const TWinControl& group, const std::string& name) {
  for (const TControl* child : group.Controls()) {
    if (auto* label = dynamic_cast<const TLabel*>(child); label && label->FocusControl() && label->Caption() == name)
      return true;
    if (auto* inner = dynamic_cast<const TWinControl*>(child); inner && repeatsCaptionInside(*inner, name)) return true;
  }
  return false;
}

void describeNumber(const TControl& control, const std::string& text, TAccessibleDescription& d) {
  const TAccessibleNumber* number = control.AccessibleNumber();
  if (!number) return;
  if (number->parse) d.value = number->parse(text);
  d.valueText = ValueTextWithUnit(text, number->unit);
  d.range = number->range;
}

void describeField(const TEdit& edit, TAccessibleDescription& d) {
  const std::string text = edit.Text();
  d.labelledBy = captionOf(edit);
  d.readOnly = edit.ReadOnly();
  describeNumber(edit, text, d);
  if (edit.Spinner()) {
    d.role = TAccessibleRole::SpinButton;
    d.actions = {TAccessibleAction::Increase, TAccessibleAction::Decrease};
    if (d.valueText.empty()) d.valueText = text;
    return;
  }
  d.role = TAccessibleRole::Text;
  d.text = d.valueText.empty() ? text : d.valueText;
}

// The captions of the labels inside a control, in reading order.
void captionsInside(const TWinControl& group, std::vector<const TLabel*>& labels) {
  for (const TControl* child : group.Controls()) {
    if (auto* label = dynamic_cast<const TLabel*>(child); label && !label->Caption().empty()) labels.push_back(label);
    if (auto* inner = dynamic_cast<const TWinControl*>(child)) captionsInside(*inner, labels);
  }
}

}  // namespace

std::vector<TOpeningWords> HeardAtOpen(const TForm& form) {
  std::vector<TOpeningWords> words;
  for (const TComponent* component : form.Components())
    if (auto* panel = dynamic_cast<const TPanel*>(component); panel && panel->ReadAtOpen()) {
      std::vector<const TLabel*> labels;
      captionsInside(*panel, labels);
      // A line holds the labels whose tops lie within one line height.
      std::stable_sort(labels.begin(), labels.end(), [](const TLabel* a, const TLabel* b) {
        if (std::abs(a->Top() - b->Top()) >= std::min(a->Height(), b->Height())) return a->Top() < b->Top();
        return a->Left() < b->Left();
      });
      std::string text;
      for (const TLabel* label : labels) text += (text.empty() ? "" : " ") + label->Caption();
      if (!text.empty()) words.push_back({panel, text});
    }
  for (const TComponent* component : form.Components())
    if (auto* label = dynamic_cast<const TLabel*>(component); label && label->StatusLine() && !label->Caption().empty())
      words.push_back({label, label->Caption()});
  return words;
}

std::string ValueTextWithUnit(const std::string& text, const std::string& unit) {
  return unit.empty() || text.empty() ? text : text + " " + unit;
}

const char* ActionName(TAccessibleAction action) {
  switch (action) {
    case TAccessibleAction::Press: return "Press";
    case TAccessibleAction::Increase: return "Increase";
    case TAccessibleAction::Decrease: return "Decrease";
    case TAccessibleAction::SetValue: return "SetValue";
  }
  return "";
}

void TControl::SetAccessibleNumber(TAccessibleNumber number) {
  accessibleNumber_ = std::make_shared<const TAccessibleNumber>(std::move(number));
}

TAccessibleDescription DescribeAccessible(const TControl& control) {
  TAccessibleDescription d;
  d.name = control.AccessibleName();
  if (auto* label = dynamic_cast<const TLabel*>(&control)) {
    d.name = d.text = label->Caption();
    d.role = label->StatusLine() ? TAccessibleRole::StatusLine : TAccessibleRole::Label;
    if (label->StatusLine()) d.live = TLivePoliteness::Polite;
    d.readOnly = true;
  } else if (auto* edit = dynamic_cast<const TEdit*>(&control)) {
    describeField(*edit, d);
  } else if (auto* upDown = dynamic_cast<const TUpDown*>(&control)) {
    // The spinner's arrows serve its field: the same value, read the same way.
    d.role = TAccessibleRole::SpinButton;
    d.actions = {TAccessibleAction::Increase, TAccessibleAction::Decrease};
    if (const TEdit* field = upDown->Field()) {
      TAccessibleDescription f;
      describeField(*field, f);
      d.value = f.value;
      d.valueText = f.valueText.empty() ? field->Text() : f.valueText;
      d.range = f.range;
      d.labelledBy = f.labelledBy;
    }
  } else if (auto* slider = dynamic_cast<const TTrackBar*>(&control)) {
    d.role = TAccessibleRole::Slider;
    d.value = slider->Position();
    d.valueText = ValueTextWithUnit(std::to_string(slider->Position()), slider->ValueUnit());
    d.range = TAccessibleRange{double(slider->Min()), double(slider->Max()), double(slider->LineSize())};
    d.actions = {TAccessibleAction::Increase, TAccessibleAction::Decrease};
  } else if (dynamic_cast<const TButton*>(&control)) {
    d.role = TAccessibleRole::Button;
    d.actions = {TAccessibleAction::Press};
  } else if (auto* image = dynamic_cast<const TImage*>(&control)) {
    d.role = TAccessibleRole::Image;
    // What the picture shows belongs to its name too, which is all that a
    // screen reader reads of a picture as it passes (review, reading all).
    if (!image->Description().empty())
      d.name = d.name.empty() ? image->Description() : d.name + "、" + image->Description();
  } else if (dynamic_cast<const TForm*>(&control)) {
    d.role = TAccessibleRole::Frame;
  } else if (auto* panel = dynamic_cast<const TPanel*>(&control)) {
    d.role = TAccessibleRole::Group;
    if (repeatsCaptionInside(*panel, d.name)) d.name.clear();
  }
  return d;
}

}  // namespace platform
