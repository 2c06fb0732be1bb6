// The desktop binding of the control base: a QWidget per control.
#include "platform/controls.h"

#include <QFontMetrics>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {

void TControl::destroyPeer() {
  delete peer_;
  peer_ = nullptr;
}

void TControl::peerParentChanged() {
  QWidget* widget = peer_->Widget();
  widget->setParent(parent_ ? ClientWidgetOf(*parent_) : nullptr);
  if (parent_) {
    peerBoundsChanged();
    widget->show();
  }
}

void TControl::peerBoundsChanged() {
  peer_->Widget()->setGeometry(bounds_.Left, bounds_.Top, bounds_.width(), bounds_.height());
}

void TControl::SetAccessibleName(const std::string& name) {
  if (!peer_) return;
  QWidget* widget = peer_->Widget();
  const QString before = widget->accessibleName();
  widget->setAccessibleName(ToQString(name));
  NotifyTextChanged(widget, before, widget->accessibleName());
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (peer_) peer_->Widget()->setAccessibleDescription(ToQString(description));
}

void TControl::Invalidate() {
  if (peer_) peer_->Invalidate();
}

TPoint TControl::TextExtent(const std::string& text) const {
  const QFontMetrics metrics(ToQFont(Font()));
  return TPoint{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void TControl::FontChanged() {
  if (peer_) peer_->Widget()->setFont(ToQFont(Font()));
}

void TControl::ColorChanged() { Invalidate(); }

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  if (Peer()) Peer()->Widget()->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace platform
