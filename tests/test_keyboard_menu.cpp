// Context menus and focus from the keyboard: Shift+F10 and the Menu key open
// the focused control's menu at that control with its first item
// highlighted, and every control that takes the focus shows a ring.
#include <QAction>
#include <QApplication>
#include <QFocusFrame>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>

#include "tests/support/form_fixture.h"
#include "platform/qt/handle.h"

namespace {

using namespace platform;
using velmora_test::FormTest;

using KeyboardMenu = FormTest;

struct Opened {
  bool opened = false;
  std::string name;
  std::string active;  // the highlighted item's text
  QPoint where;
};

// Gives the widget the focus as Tab does, and waits until it has it: when a
// menu has just closed, the window becomes active again only once the
// platform says so, and a focus given before that lands nowhere. Asks again
// on every round, for at most two seconds.
bool focusByTab(QWidget* widget) {
  return QTest::qWaitFor(
      [widget] {
        if (QApplication::activePopupWidget()) return false;
        if (QApplication::focusWidget() == widget) return true;
        if (!widget->window()->isActiveWindow()) widget->window()->activateWindow();
        widget->setFocus(Qt::TabFocusReason);
        return QApplication::focusWidget() == widget;
      },
      2000);
}

// Presses a key on the focused control and reads the menu that opens.
Opened pressForMenu(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  Opened seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll.stop();
    seen.opened = true;
    seen.name = menu->objectName().toStdString();
    seen.active = menu->activeAction() ? menu->activeAction()->text().toStdString() : "";
    seen.where = menu->pos();
    menu->close();
  });
  poll.start(10);
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  static_cast<void>(QTest::qWaitFor([&] { return seen.opened; }, 500));
  return seen;
}

TEST_F(KeyboardMenu, ShiftF10AndTheMenuKeyOpenTheFocusedControlsMenuThereWithItsFirstItemHighlighted) {
  showAndActivate();
  struct Case {
    TWinControl* control;
    const char* menu;   // the window's menu, or "" for a field's own
    const char* first;  // its first item that can be chosen
  };
  const Case cases[] = {
      {form().TrackBar1, "PopupMenu1", "メモリを常に表示する"},
      {form().Button1, "PopupMenu1", "メモリを常に表示する"},
      {form().BitBtn1, "PopupMenu1", "メモリを常に表示する"},
      {form().Edit1, "", ""},
  };
  for (const Case& c : cases) {
    QWidget* widget = WidgetOf(c.control);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
      SCOPED_TRACE(c.control->Name() + (key == Qt::Key_Menu ? ", Menu" : ", Shift+F10"));
      ASSERT_TRUE(focusByTab(widget)) << "the focus is on " << QApplication::focusWidget();
      const Opened seen = pressForMenu(key, modifiers);
      ASSERT_TRUE(seen.opened);
      if (*c.menu) {
        EXPECT_EQ(seen.name, c.menu);
        EXPECT_EQ(seen.active, c.first);
      } else {
        EXPECT_NE(seen.name, "PopupMenu1") << "a field opens its own edit menu";
        EXPECT_FALSE(seen.active.empty()) << "with an item highlighted";
      }
      const QRect at(widget->mapToGlobal(QPoint(0, 0)), widget->size() + QSize(1, 1));
      EXPECT_TRUE(at.contains(seen.where)) << "the menu opens at " << seen.where.x() << "," << seen.where.y();
    }
  }
  EXPECT_FALSE(form().N1->Checked()) << "opening and closing chooses nothing";
}

// Space on the highlighted item chooses it and closes the menu, as Enter
// does: the check item toggles, each time.
TEST_F(KeyboardMenu, SpaceOrEnterOnTheHighlightedItemTogglesItAndClosesTheMenu) {
  showAndActivate();
  QWidget* start = WidgetOf(form().BitBtn1);
  for (const auto& press : {std::pair{Qt::Key_Space, true}, std::pair{Qt::Key_Space, false},
                             std::pair{Qt::Key_Return, true}}) {
    const Qt::Key key = press.first;
    const bool checked = press.second;
    SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
    ASSERT_TRUE(focusByTab(start));
    // The menu runs its own loop: the key goes to it from a timer there.
    bool pressed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible() || !menu->activeAction() || pressed) return;
      pressed = true;
      QTest::keyClick(menu, key);
      // Closed by the key, or by the test so that it goes on.
      if (QApplication::activePopupWidget() == menu) {
        menu->close();
        pressed = false;
      }
      poll.stop();
    });
    poll.start(10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    static_cast<void>(QTest::qWaitFor([&] { return !poll.isActive(); }, 2000));
    EXPECT_TRUE(pressed) << "the key closed the menu";
    EXPECT_EQ(form().N1->Checked(), checked);
  }
}

TEST_F(KeyboardMenu, EveryControlThatTakesTheFocusShowsARingAroundIt) {
  showAndActivate();
  for (TWinControl* stop : form().TabStops()) {
    SCOPED_TRACE(stop->Name());
    QWidget* widget = WidgetOf(stop);
    widget->setFocus(Qt::TabFocusReason);
    QFocusFrame* ring = nullptr;
    for (QFocusFrame* frame : widget->window()->findChildren<QFocusFrame*>())
      if (frame->widget() == widget) ring = frame;
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(widget->geometry())) << "around the control";
    // Drawn: the ring's pixels stand out against the window's face.
    const QImage image = ring->grab().toImage();
    const QColor edge = image.pixelColor(image.width() / 2, 0);
    EXPECT_LT(edge.lightness(), 110) << "the ring's colour " << edge.name().toStdString();
  }
}

}  // namespace
