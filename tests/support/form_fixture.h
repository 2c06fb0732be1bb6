#pragma once
// The real main window for behaviour tests: made by the application object
// from its layout, with the error box replaced by a recorder and the
// experiment's state and the decimal separator back at their defaults.

#include <gtest/gtest.h>

#include <QPoint>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/canvas.h"
#include "ui/unit1.h"
#include "platform/qt/handle.h"

class QMenu;
class QWidget;
class QWindow;

namespace velmora_test {

// Deletes the main window, as the program's end does, and forgets it; safe
// when there is none.
void DeleteMainForm();

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ui::TForm1& form() const { return *ui::Form1; }
  QWidget* window() const { return platform::WidgetOf(form()); }
  QWindow* windowHandle() const;
  // Shows the window as the shell does and waits until it is active.
  void showAndActivate();

  // The error boxes that the application asked for, in order.
  std::vector<platform::TErrorBoxRequest> errorBoxes;
  std::vector<std::string> errorTexts() const;

  // Every OnChange of the slider, with the position the handler read, and
  // every OnClick of the spinner, with its arrow.
  std::vector<int> changes;
  std::vector<platform::TUDBtnType> spinnerClicks;

  // The picture of Image1 and what the renderer draws for a scene with or
  // without scale and the ball at a position; a test compares the two.
  const platform::TBitmap& picture() const;
  static platform::TBitmap referencePicture(bool showScale, double position);
  ::testing::AssertionResult pictureShows(bool showScale, double position) const;
  // The smallest rectangle (right and bottom exclusive) around the red pixels.
  platform::TRect redBounds() const;

  // One tick as the timer raises it; ticks until the timer stops, at most
  // limit of them, and returns how many came. While a test ticks by hand the
  // real timer's ticks are dropped, so that events processed meanwhile (a
  // key, a click) cannot slip one in; a test about timing lets them through.
  void tick(int count = 1);
  int tickToEnd(int limit = 1000);
  void letTheTimerTick() { realTicks_ = true; }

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

  // Presses the spinner's arrows from code, n times.
  void spin(platform::TUDBtnType button, int times = 1);

 private:
  bool realTicks_ = false;
  bool handTick_ = false;
};

}  // namespace velmora_test
