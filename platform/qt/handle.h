#pragma once
// The Qt widget behind a control: the desktop binding's peer, for the
// binding's own sources and for tests that drive the real widgets.

#include <QWidget>

#include "platform/controls.h"
#include "platform/peer.h"

namespace platform {

// A control's widget, and the widget inside it where the widgets of its
// children go (the widget itself unless the control has a client area of
// its own, as the form's scroll area has). The peer deletes its widget.
//
// The base shows what every control shows alike (parent, bounds, font,
// colour, names, tab stop, repaint); a kind of control shows the rest of
// its state in ShowOwn, which returns true where it replaces the base. The
// base also translates what every control's widget receives alike, its keys
// and its focus, into the control's door (peer.h); a kind of control's
// widget translates its pointer and its toolkit's own signals through
// InputOf.
class QtPeer : public TControlPeer {
 public:
  QtPeer(TControl& control, QWidget* widget, QWidget* client = nullptr);
  // The widget, deleted last, still raises hide, focus and close events:
  // from now on they reach no control (InputOf).
  ~QtPeer() override {
    dying_ = true;
    delete widget_;
  }
  QtPeer(const QtPeer&) = delete;
  QtPeer& operator=(const QtPeer&) = delete;

  QWidget* Widget() const { return widget_; }
  QWidget* Client() const { return client_; }
  TControl& Control() const { return control_; }

  void Show(TShown what) override;
  void TakeFocus(bool byKeyboard) override;
  bool Dying() const { return dying_; }

 protected:
  virtual bool ShowOwn(TShown) { return false; }

 private:
  TControl& control_;
  QWidget* widget_;
  QWidget* client_;
  bool dying_ = false;
};

// Whether a control's widget may reach the control: not while its peer is
// being made or destroyed (a peer never calls back into its control while
// it goes), and not once the control's own part is gone.
template <class Control>
Control* Reachable(TControl* control) {
  const auto* peer = control ? static_cast<const QtPeer*>(control->Peer()) : nullptr;
  return peer && !peer->Dying() ? dynamic_cast<Control*>(control) : nullptr;
}
// The door of a control for its widget's input, or nullptr (above, and for
// a control that takes no input).
inline TControlInput* InputOf(TControl& control) { return Reachable<TWinControl>(&control); }

// The widget that shows the control, or nullptr.
inline QWidget* WidgetOf(const TControl& control) {
  return control.Peer() ? static_cast<QtPeer*>(control.Peer())->Widget() : nullptr;
}
inline QWidget* WidgetOf(const TControl* control) { return control ? WidgetOf(*control) : nullptr; }
// Where the widgets of a container's children are placed.
inline QWidget* ClientWidgetOf(const TControl& control) {
  return control.Peer() ? static_cast<QtPeer*>(control.Peer())->Client() : nullptr;
}

// The widget of a given class (the control's own kind), for the binding's sources.
template <class Widget>
Widget* WidgetAs(const TControl& control) {
  return static_cast<Widget*>(WidgetOf(control));
}

// The keys as the controls know them, and the modifiers held (with
// ssRepeat for the system's repeat of a held key).
TKey KeyOf(int qtKey);
unsigned ShiftOf(Qt::KeyboardModifiers modifiers, bool repeat = false);

}  // namespace platform
