#include "tests/support/form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velmora_test {

QRect SliderPart(QSlider* slider, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->sliderPosition();
  option.sliderValue = slider->value();
  option.singleStep = slider->singleStep();
  option.pageStep = slider->pageStep();
  option.tickPosition = slider->tickPosition();
  option.tickInterval = slider->tickInterval();
  option.subControls = QStyle::SC_All;
  return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

void SettleBinding() {
  // Deferred deletions and posted events of this window end with it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

QWindow* FormTest::windowHandle() const { return window()->windowHandle(); }

void FormTest::showAndActivate() {
  form().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  QApplication::setActiveWindow(window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
}

void FormTest::click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); }

void FormTest::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(windowHandle(), key, modifiers);
}

void FormTest::rightClick(QWidget* widget, QPoint at) {
  // Through the window, as the system delivers it, so that Qt turns the
  // press into a context-menu event.
  if (at.isNull()) at = widget->rect().center();
  const QPoint inWindow = widget->mapTo(window(), at);
  QTest::mouseClick(windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
}

bool FormTest::withContextMenu(QWidget* widget, const std::function<void(QMenu&)>& inspect, QPoint at) {
  // A menu may open in a loop of its own (exec) or return at once (popup);
  // polling from a timer finds it either way.
  bool opened = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll.stop();
    opened = true;
    if (inspect) inspect(*menu);
    if (menu->isVisible()) menu->close();
  });
  poll.start(10);
  rightClick(widget, at);
  static_cast<void>(QTest::qWaitFor([&] { return opened; }, 500));
  poll.stop();
  return opened;
}

void FormTest::choose(QMenu& menu, int item) {
  QAction* action = menu.actions().at(item);
  QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(action).center());
}

}  // namespace velmora_test
