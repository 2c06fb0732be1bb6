// The web binding of the control base: an element per control, placed in its
// parent's element at the control's bounds.
#include "platform/controls.h"

#include <cstdlib>

#include "platform/web/peer.h"

namespace platform {

void TControl::destroyPeer() {
  delete peer_;
  peer_ = nullptr;
}

void TControl::peerParentChanged() {
  web::SetParent(peer_->Handle(), parent_ ? HandleOf(*parent_) : 0);
  if (parent_) web::SetBounds(peer_->Handle(), bounds_);
}

void TControl::peerBoundsChanged() { web::SetBounds(peer_->Handle(), bounds_); }

void TControl::SetAccessibleName(const std::string& name) {
  if (!peer_) return;
  if (name.empty()) web::RemoveAttribute(peer_->Handle(), "aria-label");
  else web::SetAttribute(peer_->Handle(), "aria-label", name);
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (!peer_) return;
  if (description.empty()) web::RemoveAttribute(peer_->Handle(), "aria-description");
  else web::SetAttribute(peer_->Handle(), "aria-description", description);
}

void TControl::Invalidate() {
  if (peer_) peer_->Refresh();
}

TPoint TControl::TextExtent(const std::string& text) const {
  const TControlFont& font = Font();
  const web::TextMetrics m = web::MeasureText(font.Name, std::abs(font.Height), font.Bold, text);
  return TPoint{m.width, m.height};
}

void TControl::FontChanged() {
  if (!peer_) return;
  const TControlFont& font = Font();
  // A negative height is the character height without internal leading,
  // which is what a CSS font size is.
  web::SetFont(peer_->Handle(), font.Name, std::abs(font.Height), font.Color, font.Bold);
}

void TControl::ColorChanged() {
  if (!peer_) return;
  web::SetColor(peer_->Handle(), Color());
  peer_->Refresh();
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  if (Peer()) web::SetFlag(Peer()->Handle(), "tabstop", value);
}

}  // namespace platform
