#include "platform/controls.h"

#include <algorithm>

#include "platform/property_values.h"

namespace platform {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // The base destructor would destroy the owned controls only after the
  // peer below, and with it their native controls, were gone.
  DestroyComponents();
  SetParent(nullptr);
  destroyPeer();
}

void TControl::SetPeer(TControlPeer* peer) {
  destroyPeer();
  peer_ = peer;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (parent_) parent_->controls_.push_back(this);
  if (peer_) peerParentChanged();
  applyAlign();
  propagate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds_ = TRect{left, top, left + width, top + height};
  if (peer_ && parent_) peerBoundsChanged();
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

bool TControl::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Left") return SetBounds(value.AsInt(), Top(), Width(), Height()), true;
  if (name == "Top") return SetBounds(Left(), value.AsInt(), Width(), Height()), true;
  if (name == "Width") return SetBounds(Left(), Top(), value.AsInt(), Height()), true;
  if (name == "Height") return SetBounds(Left(), Top(), Width(), value.AsInt()), true;
  if (name == "Color") {
    TColor c;
    if (!ColorFromValue(value, c)) return false;
    SetColor(c);
    return true;
  }
  if (name == "ParentColor") return SetParentColor(value.AsBool()), true;
  if (name == "ParentFont") {
    parentFont_ = value.AsBool();
    FontChanged();
    return true;
  }
  if (name.rfind("Font.", 0) == 0) {
    TControlFont f = font_;
    if (!FontPropertyFromValue(name.substr(5), value, f)) return false;
    SetFont(f);
    return true;
  }
  if (name == "AccessibleName") return SetAccessibleName(value.AsText()), true;
  if (name == "Align") {
    if (value.AsText() == "alClient") align_ = TAlign::alClient;
    else if (value.AsText() == "alNone") align_ = TAlign::alNone;
    else return false;
    applyAlign();
    return true;
  }
  return TComponent::SetProperty(name, value);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  DestroyComponents();
  // Controls that another component owns outlive this container: they leave
  // it before its peer would delete theirs.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

bool TWinControl::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "TabOrder") return tabOrder_ = value.AsInt(), true;
  if (name == "TabStop") return SetTabStop(value.AsBool()), true;
  return TControl::SetProperty(name, value);
}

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
