#pragma once
// The real main window on Qt's offscreen platform, for the tests that drive
// Qt itself: the lesson's fixture (lesson_fixture.h) with real input, the
// window and its widgets.

#include <QPoint>
#include <QRect>
#include <QStyle>
#include <Qt>
#include <functional>

#include "platform/qt/handle.h"
#include "tests/support/lesson_fixture.h"

class QMenu;
class QSlider;
class QWidget;
class QWindow;

namespace velmora_test {

// Where a part of a slider (its groove, its thumb) lies in the slider, as
// its style draws it.
QRect SliderPart(QSlider* slider, QStyle::SubControl part);

class FormTest : public LessonTest {
 protected:
  QWidget* window() const { return platform::WidgetOf(form()); }
  QWindow* windowHandle() const;
  // Shows the window as the shell does and waits until it is active.
  void showAndActivate();

  // Real input: a left click on a control's widget, a key through the window
  // to whatever has the focus, a right click at a point of a widget.
  static void click(QWidget* widget, QPoint at = {});
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void rightClick(QWidget* widget, QPoint at = {});

  // Right-clicks the widget (at its centre unless a point is given) and hands the menu that opens, while it is up,
  // to inspect, which may choose an item; a menu still open afterwards is
  // closed. False when no menu opened.
  bool withContextMenu(QWidget* widget, const std::function<void(QMenu&)>& inspect = {}, QPoint at = {});
  // Chooses an item of an open menu with a mouse click.
  static void choose(QMenu& menu, int item);
};

}  // namespace velmora_test
