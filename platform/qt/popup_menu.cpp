// The desktop binding of TPopupMenu: a QMenu built afresh and run at the
// point, its items check items that show their state.
#include "platform/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "platform/qt/keyboard_menu.h"
#include "platform/qt/qt_bridge.h"
#include "platform/qt/toolkit.h"

namespace platform {
namespace {

// Space on the highlighted item chooses it and closes the menu, as Enter
// does; the toolkit's menus leave it to the style, whose menus ignore it.
class SpaceChooses : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->activeAction()) return false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
    return true;
  }
};

}  // namespace

void QtToolkit::ShowMenu(TPopupMenu& popup, int x, int y) {
  QMenu menu;
  SpaceChooses space;
  menu.installEventFilter(&space);
  menu.setObjectName(ToQString(popup.Name()));
  std::vector<std::pair<QAction*, TMenuItem*>> actions;
  for (TMenuItem* item : popup.Items()) {
    QAction* action = menu.addAction(ToQString(item->Caption()));
    action->setCheckable(true);
    action->setChecked(item->Checked());
    actions.emplace_back(action, item);
  }
  QAction* chosen = menu.exec(QPoint(x, y));
  for (const auto& [action, item] : actions)
    if (action == chosen) item->Click();
}

namespace {

bool isMenuKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

QAction* firstItem(const QMenu& menu) {
  for (QAction* action : menu.actions())
    if (action->isEnabled() && action->isVisible() && !action->isSeparator()) return action;
  return nullptr;
}

// The point of a control where its menu opens: a field's caret, as the
// toolkit chooses for the Menu key, or the control's lower left corner.
QPoint menuPoint(QWidget* control) {
  const QRect caret = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  if (caret.isValid() && control->rect().contains(caret.center())) return caret.center();
  return QPoint(0, control->height());
}

class KeyboardMenus : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && opening_)
      if (auto* menu = qobject_cast<QMenu*>(watched)) {
        opening_ = false;
        if (QAction* first = firstItem(*menu)) menu->setActiveAction(first);
        return false;
      }
    // The Menu key reaches the focused control as a context menu event at
    // the pointer, before its key press; Shift+F10 only as a key press.
    const bool menuKey = event->type() == QEvent::KeyPress && isMenuKey(*static_cast<QKeyEvent*>(event));
    const bool fromKeyboard = event->type() == QEvent::ContextMenu && !sending_ &&
                              static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    if (!menuKey && !fromKeyboard) return false;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || watched != focused || focused->window()->windowType() == Qt::Popup) return false;
    // The event that a right click raises, at the control: the control
    // takes it, or it goes up to the window, which opens its own menu.
    const QPoint point = menuPoint(focused);
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, point, focused->mapToGlobal(point),
                                QGuiApplication::keyboardModifiers());
    opening_ = sending_ = true;
    QApplication::sendEvent(focused, &menuEvent);
    opening_ = sending_ = false;
    return true;
  }

 private:
  bool opening_ = false;
  bool sending_ = false;
};

}  // namespace

void OpenMenusFromKeyboard() {
  static KeyboardMenus* filter = nullptr;
  if (filter || !qApp) return;
  filter = new KeyboardMenus;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace platform
