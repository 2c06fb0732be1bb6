// A screen smaller than the window (800 x 600 here; CMake gives this program
// that screen): the window starts at the work area's size in its top left
// corner, and the layout's scroll bars reach every control.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "platform/qt/handle.h"
#include "tests/support/form_fixture.h"

namespace {

using velmora_test::FormTest;

using SmallScreen = FormTest;

TEST_F(SmallScreen, TheWindowTakesTheWorkAreaAndScrolls) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(area.size(), QSize(800, 600)) << "this program runs on a screen of 800 x 600";
  showAndActivate();
  QTest::qWait(20);
  EXPECT_EQ(window()->frameGeometry(), area);
  auto* scroll = static_cast<QScrollArea*>(window());
  EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());

  // Scrolled to the far corner, the exit button's bottom right corner is in
  // view.
  scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  QApplication::processEvents();
  QWidget* exit = platform::WidgetOf(form().Button1);
  const QPoint corner = exit->mapTo(scroll->viewport(), QPoint(exit->width() - 1, exit->height() - 1));
  EXPECT_TRUE(scroll->viewport()->rect().contains(corner)) << corner.x() << ", " << corner.y();
}

TEST_F(SmallScreen, TabScrollsTheFocusedControlIntoView) {
  showAndActivate();
  auto* scroll = static_cast<QScrollArea*>(window());
  key(Qt::Key_Tab);  // to 終了 at the bottom right
  ASSERT_EQ(QApplication::focusWidget(), platform::WidgetOf(form().Button1));
  QWidget* exit = platform::WidgetOf(form().Button1);
  const QRect shown(exit->mapTo(scroll->viewport(), QPoint(0, 0)), exit->size());
  EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
}

}  // namespace
