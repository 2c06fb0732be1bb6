// The web binding's peer base: an element per control, placed in its
// parent's element at the control's bounds.
#include <cstdio>
#include <cstdlib>

#include "platform/accessible.h"
#include "platform/form.h"
#include "platform/web/peer.h"

namespace platform {

WebPeer::WebPeer(TControl& control, web::ElementKind kind)
    : control_(control), handle_(web::MakeElement(kind, 0)) {
  web::Listen(handle_, [this](web::EventKind k, int a, int b) { return event(k, a, b); });
}

// Each event of the page is one call of the control's door.
bool WebPeer::event(web::EventKind kind, int a, int b) {
  if (OnEvent(kind, a, b)) return true;
  auto* input = dynamic_cast<TWinControl*>(&control_);
  if (!input) return false;
  switch (kind) {
    case web::EventKind::KeyDown: return input->OnKeyDown(static_cast<TKey>(a), static_cast<unsigned>(b));
    case web::EventKind::KeyUp: return input->OnKeyUp(static_cast<TKey>(a), static_cast<unsigned>(b));
    case web::EventKind::Focus: input->OnFocus(a != 0); return true;
    case web::EventKind::Blur: input->OnBlur(); return true;
    case web::EventKind::PointerDown: input->OnPointerDown(static_cast<TPart>(a), b); return true;
    case web::EventKind::PointerMove: input->OnPointerMove(b); return true;
    case web::EventKind::PointerUp: input->OnPointerUp(); return true;
    case web::EventKind::Action: return input->OnAction(static_cast<TAccessibleAction>(a), b);
    case web::EventKind::Edited: input->OnTextEdited(web::GetText(handle_)); return true;
    case web::EventKind::ContextMenu: input->OnContextMenu(a, b); return true;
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
    case TShown::AccessibleName: {
      // A label's text is its name already: named again, a screen reader
      // reads a status line's message twice.
      const TAccessibleDescription d = DescribeAccessible(control_);
      const bool ownName = d.role != TAccessibleRole::Label && d.role != TAccessibleRole::StatusLine;
      if (!ownName || d.name.empty()) web::RemoveAttribute(handle_, "aria-label");
      else web::SetAttribute(handle_, "aria-label", d.name);
      break;
    }
    case TShown::AccessibleDescription:
      if (control_.AccessibleDescription().empty()) web::RemoveAttribute(handle_, "aria-description");
      else web::SetAttribute(handle_, "aria-description", control_.AccessibleDescription());
      // A picture's name says what it shows too.
      if (DescribeAccessible(control_).role == TAccessibleRole::Image) Show(TShown::AccessibleName);
      break;
    case TShown::Announcement: web::Announce(handle_, control_.Announcement()); break;
    case TShown::TabStop:
      if (auto* w = dynamic_cast<TWinControl*>(&control_)) web::SetFlag(handle_, "tabstop", w->TabStop());
      break;
    default: break;
  }
}

namespace {

// A number as ARIA reads it: at most 15 significant digits, no trailing
// zeros (the time field shows no more).
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

void WebPeer::ShowAccessibleValue() {
  const TAccessibleDescription d = DescribeAccessible(control_);
  // A read-only field with a number: its value with the unit is its
  // description, which a screen reader says after the field's text.
  if (d.role == TAccessibleRole::Text && !d.valueText.empty()) {
    web::SetAttribute(handle_, "aria-description", d.valueText);
    return;
  }
  if (d.role != TAccessibleRole::SpinButton) return;
  web::SetAttribute(handle_, "role", "spinbutton");
  if (d.value) web::SetAttribute(handle_, "aria-valuenow", numberText(*d.value));
  if (d.range) {
    web::SetAttribute(handle_, "aria-valuemin", numberText(d.range->minimum));
    web::SetAttribute(handle_, "aria-valuemax", numberText(d.range->maximum));
  }
  web::SetAttribute(handle_, "aria-valuetext", d.valueText);
}

}  // namespace platform
