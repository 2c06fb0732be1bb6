// The web binding's peer base: an element per control, placed in its
// parent's element at the control's bounds.
#include <cstdlib>

#include "platform/form.h"
#include "platform/web/peer.h"

namespace platform {

WebPeer::WebPeer(TControl& control, web::ElementKind kind)
    : control_(control), handle_(web::MakeElement(kind, 0)) {
  web::Listen(handle_, [this](web::EventKind k, int a, int b) { return event(k, a, b); });
}

bool WebPeer::event(web::EventKind kind, int a, int b) {
  if (OnEvent(kind, a, b)) return true;
  auto* control = dynamic_cast<TWinControl*>(&control_);
  if (!control) return false;
  const auto key = static_cast<TKey>(a);
  const auto shift = static_cast<unsigned>(b);
  switch (kind) {
    case web::EventKind::KeyDown: {
      if (control->KeyDown(key, shift)) return true;
      // A key that the control does not take is its window's (Tab).
      TWinControl* top = control;
      while (top->Parent()) top = top->Parent();
      return top != control && top->KeyDown(key, shift);
    }
    case web::EventKind::KeyUp: return control->KeyUp(key, shift);
    case web::EventKind::Focus: control->FocusEntered(a != 0); return true;
    case web::EventKind::Blur: control->FocusLeft(); return true;
    default: return false;
  }
}

void WebPeer::Show(TShown what) {
  if (ShowOwn(what)) return;
  switch (what) {
    case TShown::Parent: {
      const TWinControl* parent = control_.Parent();
      web::SetParent(handle_, parent ? HandleOf(*parent) : 0);
      if (parent) web::SetBounds(handle_, control_.BoundsRect());
      break;
    }
    case TShown::Bounds: web::SetBounds(handle_, control_.BoundsRect()); break;
    case TShown::Font: {
      const TControlFont& font = control_.Font();
      // A negative height is the character height without internal leading,
      // which is what a CSS font size is.
      web::SetFont(handle_, font.Name, std::abs(font.Height), font.Color, font.Bold);
      break;
    }
    case TShown::Color: web::SetColor(handle_, control_.Color()); break;
    case TShown::AccessibleName:
      if (control_.AccessibleName().empty()) web::RemoveAttribute(handle_, "aria-label");
      else web::SetAttribute(handle_, "aria-label", control_.AccessibleName());
      break;
    case TShown::AccessibleDescription:
      if (control_.AccessibleDescription().empty()) web::RemoveAttribute(handle_, "aria-description");
      else web::SetAttribute(handle_, "aria-description", control_.AccessibleDescription());
      break;
    case TShown::TabStop:
      if (auto* w = dynamic_cast<TWinControl*>(&control_)) web::SetFlag(handle_, "tabstop", w->TabStop());
      break;
    default: break;
  }
}

}  // namespace platform
