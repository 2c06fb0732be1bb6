#pragma once
// The Qt widget behind a control: the desktop binding's peer, for the
// binding's own sources and for tests that drive the real widgets.

#include <QWidget>

#include "platform/controls.h"

namespace platform {

// A control's widget, and the widget inside it where the widgets of its
// children go (the widget itself unless the control has a client area of
// its own, as the form's scroll area has). The peer deletes its widget.
class TControlPeer {
 public:
  explicit TControlPeer(QWidget* widget, QWidget* client = nullptr)
      : widget_(widget), client_(client ? client : widget) {
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  virtual ~TControlPeer() { delete widget_; }
  TControlPeer(const TControlPeer&) = delete;
  TControlPeer& operator=(const TControlPeer&) = delete;

  QWidget* Widget() const { return widget_; }
  QWidget* Client() const { return client_; }
  // Has the control painted again; a peer that knows what changed may ask
  // for less than the whole widget.
  virtual void Invalidate() { widget_->update(); }

 private:
  QWidget* widget_;
  QWidget* client_;
};

// The widget that shows the control, or nullptr.
inline QWidget* WidgetOf(const TControl& control) {
  return control.Peer() ? control.Peer()->Widget() : nullptr;
}
inline QWidget* WidgetOf(const TControl* control) { return control ? WidgetOf(*control) : nullptr; }
// Where the widgets of a container's children are placed.
inline QWidget* ClientWidgetOf(const TControl& control) {
  return control.Peer() ? control.Peer()->Client() : nullptr;
}

// The widget of a given class (the control's own kind), for the binding's sources.
template <class Widget>
Widget* WidgetAs(const TControl& control) {
  return static_cast<Widget*>(WidgetOf(control));
}

}  // namespace platform
