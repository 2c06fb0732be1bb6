#include "platform/controls.h"

#include <algorithm>

#include "platform/property_table.h"
#include "platform/property_values.h"

namespace platform {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // The base destructor would destroy the owned controls only after the
  // peer below, and with it their native controls, were gone.
  DestroyComponents();
  // Out of the parent without the font and colour passed on again: the
  // parts of the control that those would reach are gone already.
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
  }
  // The peer takes its native control with it; a peer never calls back into
  // the control while it goes.
  peer_.reset();
}

void TControl::MakePeer(TControlKind kind) { peer_ = Toolkit().MakePeer(*this, kind); }

void TControl::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  ShowState(TShown::AccessibleName);
}

void TControl::SetAccessibleDescription(const std::string& description) {
  accessibleDescription_ = description;
  ShowState(TShown::AccessibleDescription);
}

void TControl::Announce(const std::string& text) {
  announcement_ = text;
  ++announcements_;
  ShowState(TShown::Announcement);
}

TPoint TControl::TextExtent(const std::string& text) const { return Toolkit().TextExtent(Font(), text); }

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (auto* self = dynamic_cast<TWinControl*>(this)) self->forgetFocus();
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (parent_) parent_->controls_.push_back(this);
  ShowState(TShown::Parent);
  applyAlign();
  propagate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds_ = TRect{left, top, left + width, top + height};
  if (parent_) ShowState(TShown::Bounds);
  BoundsChanged();
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* child : self->Controls()) child->applyAlign();
}

void TControl::applyAlign() {
  if (align_ != TAlign::alClient || !parent_) return;
  const TRect r = parent_->ClientRect();
  if (r != bounds_) SetBounds(r.Left, r.Top, r.width(), r.height());
}

TColor TControl::Color() const { return parentColor_ && parent_ ? parent_->Color() : color_; }

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  parentColor_ = value;
  ColorChanged();
}

const TControlFont& TControl::Font() const { return parentFont_ && parent_ ? parent_->Font() : font_; }

void TControl::SetFont(const TControlFont& font) {
  font_ = font;
  parentFont_ = false;
  FontChanged();
}

void TControl::propagate() {
  FontChanged();
  ColorChanged();
}

void TControl::Loaded() {
  applyAlign();
  propagate();
}

TPropertyResult TControl::SetProperty(const std::string& name, const TPropertyValue& value) {
  // Each one moves one edge pair or one size; the others stay.
  using Place = void (*)(TControl&, int);
  const auto bound = [](Place place) {
    return [place](TControl& c, const TPropertyValue& v) {
      int read = 0;
      if (!ReadPropertyValue(v, read)) return false;
      place(c, read);
      return true;
    };
  };
  const auto font = [](const char* part) {
    return [part](TControl& c, const TPropertyValue& v) {
      TControlFont f = c.font_;
      if (!FontPropertyFromValue(part, v, f)) return false;
      c.SetFont(f);
      return true;
    };
  };
  static const TPropertyTable<TControl> table{
      {"Left", bound([](TControl& c, int x) { c.SetBounds(x, c.Top(), c.Width(), c.Height()); })},
      {"Top", bound([](TControl& c, int y) { c.SetBounds(c.Left(), y, c.Width(), c.Height()); })},
      {"Width", bound([](TControl& c, int w) { c.SetBounds(c.Left(), c.Top(), w, c.Height()); })},
      {"Height", bound([](TControl& c, int h) { c.SetBounds(c.Left(), c.Top(), c.Width(), h); })},
      {"Color",
       [](TControl& c, const TPropertyValue& v) {
         TColor color;
         if (!ColorFromValue(v, color)) return false;
         c.SetColor(color);
         return true;
       }},
      {"ParentColor", Call(&TControl::SetParentColor)},
      {"ParentFont", Member(&TControl::parentFont_, &TControl::FontChanged)},
      {"Font.Name", font("Name")},
      {"Font.Height", font("Height")},
      {"Font.Color", font("Color")},
      {"Font.Style", font("Style")},
      {"Font.Charset", font("Charset")},
      {"AccessibleName", Call(&TControl::SetAccessibleName)},
      {"Align", Enum(&TControl::align_, {{"alNone", TAlign::alNone}, {"alClient", TAlign::alClient}},
                     &TControl::applyAlign)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TComponent::SetProperty(name, value); });
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  forgetFocus();
  DestroyComponents();
  // Controls that another component owns outlive this container: they leave
  // it before its peer would delete theirs.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

TPropertyResult TWinControl::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TWinControl> table{
      {"TabOrder", Member(&TWinControl::tabOrder_)},
      {"TabStop", Call(&TWinControl::SetTabStop)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TControl::SetProperty(name, value); });
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  ShowState(TShown::TabStop);
}

void TWinControl::SetFocus(bool byKeyboard) {
  if (TControlPeer* peer = Peer()) peer->TakeFocus(byKeyboard);
}

TWinControl* TWinControl::root() const {
  const TWinControl* top = this;
  while (top->Parent()) top = top->Parent();
  return const_cast<TWinControl*>(top);
}

void TWinControl::forgetFocus() {
  if (TWinControl* top = root(); top->focused_ == this) top->focused_ = nullptr;
}

TWinControl* TWinControl::FocusedControl() const { return root()->focused_; }

bool TWinControl::Focused() const { return FocusedControl() == this; }

void TWinControl::FocusEntered(bool) { root()->focused_ = this; }

bool TWinControl::OnKeyDown(TKey key, unsigned shift) {
  if (KeyDown(key, shift)) return true;
  // A key that the control does not take is its window's (Tab).
  TWinControl* top = root();
  return top != this && top->KeyDown(key, shift);
}

void TWinControl::FocusLeft() { forgetFocus(); }

std::vector<TWinControl*> TWinControl::TabStops() const {
  std::vector<TWinControl*> children;
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) children.push_back(w);
  std::stable_sort(children.begin(), children.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  std::vector<TWinControl*> out;
  for (TWinControl* w : children) {
    if (w->TabStop()) out.push_back(w);
    for (TWinControl* inner : w->TabStops()) out.push_back(inner);
  }
  return out;
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_)
    if (c->ParentFont()) c->FontChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : controls_) c->ColorChanged();
}

}  // namespace platform
