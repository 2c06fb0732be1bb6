// A menu is a window of its own that takes the keyboard while it is open. As
// the keyboard moves to it and back, Qt tells assistive technology that the
// window was activated (its window's focus events raise the window's
// "active" state change, which the accessibility bridge sends as the window's
// activation, both times), and Orca then says the window's name and role
// after the menu's item. The window stays the active one all the while (Qt
// keeps it active under a menu), so these two focus events of the window's
// own are dropped; nothing else handles them. When the menu closes, Qt gives
// the focus back to the control without a focus change that assistive
// technology hears, so the control is announced as focused again.
#include "platform/qt/menu_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

class MenuFocus : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || window->type() == Qt::Popup) return false;
    if (event->type() == QEvent::FocusOut) {
      if (!QApplication::activePopupWidget()) return false;
      underMenu_ = window;
      return true;
    }
    if (window != underMenu_ || QApplication::activePopupWidget()) return false;
    underMenu_ = nullptr;
    if (QWidget* focused = QApplication::focusWidget()) {
      QAccessibleEvent focus(focused, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
    return true;
  }

 private:
  QPointer<QWindow> underMenu_;
};

}  // namespace

void KeepFocusAcrossMenus() {
  static MenuFocus* filter = nullptr;
  if (filter || !qApp) return;
  filter = new MenuFocus;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace platform
