// The key table's driver on Qt's offscreen platform: real key and mouse
// events through the window, and assistive technology's actions through the
// accessibility interface that a screen reader reaches.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/qt/handle.h"
#include "tests/support/form_fixture.h"
#include "tests/support/key_driver.h"

namespace velmora_test {
namespace {

Qt::Key qtKey(platform::TKey key) {
  using platform::TKey;
  switch (key) {
    case TKey::Left: return Qt::Key_Left;
    case TKey::Right: return Qt::Key_Right;
    case TKey::Up: return Qt::Key_Up;
    case TKey::Down: return Qt::Key_Down;
    case TKey::PageUp: return Qt::Key_PageUp;
    case TKey::PageDown: return Qt::Key_PageDown;
    case TKey::Home: return Qt::Key_Home;
    case TKey::End: return Qt::Key_End;
    case TKey::Tab: return Qt::Key_Tab;
    default: return Qt::Key_unknown;
  }
}

Qt::KeyboardModifiers qtModifiers(unsigned shift) {
  Qt::KeyboardModifiers m = Qt::NoModifier;
  if (shift & platform::ssShift) m |= Qt::ShiftModifier;
  if (shift & platform::ssCtrl) m |= Qt::ControlModifier;
  if (shift & platform::ssAlt) m |= Qt::AltModifier;
  if (shift & platform::ssMeta) m |= Qt::MetaModifier;
  return m;
}

class QtDriver : public KeyDriver {
 public:
  explicit QtDriver(ui::TForm1& form) : form_(form) { clock_.start(); }
  void Start(platform::TWinControl& focus) override {
    QWidget* window = platform::WidgetOf(form_);
    form_.Show();
    static_cast<void>(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    static_cast<void>(QTest::qWaitForWindowActive(window));
    platform::WidgetOf(focus)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  std::string Focused() const override {
    for (platform::TWinControl* stop : form_.TabStops())
      if (platform::WidgetOf(*stop) == QApplication::focusWidget()) return stop->Name();
    return "(none)";
  }
  void Key(platform::TKey key, unsigned shift) override {
    QTest::keyClick(platform::WidgetOf(form_)->windowHandle(), qtKey(key), qtModifiers(shift));
  }
  void ClickArrow(bool upper) override {
    QWidget* arrows = platform::WidgetOf(form_.UpDown1);
    const int y = upper ? arrows->height() / 4 : arrows->height() * 3 / 4;
    QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, y));
  }
  void HoldTrack(int at, const std::function<bool()>& done) override {
    auto* slider = static_cast<QSlider*>(platform::WidgetOf(form_.TrackBar1));
    const QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    const QRect handle = SliderPart(slider, QStyle::SC_SliderHandle);
    const int span = groove.width() - handle.width();
    const int x = groove.left() + handle.width() / 2 +
                  QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), at, span);
    const QPoint point(x, handle.center().y());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, point);
    static_cast<void>(QTest::qWaitFor(done, 10000));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, point);
  }
  void SliderAction(platform::TAccessibleAction action) override {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(platform::WidgetOf(form_.TrackBar1));
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions) return;
    actions->doAction(action == platform::TAccessibleAction::Increase ? QAccessibleActionInterface::increaseAction()
                                                                       : QAccessibleActionInterface::decreaseAction());
  }
  double Now() const override { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

 private:
  ui::TForm1& form_;
  QElapsedTimer clock_;
};

}  // namespace

std::unique_ptr<KeyDriver> MakeKeyDriver(ui::TForm1& form) { return std::make_unique<QtDriver>(form); }

}  // namespace velmora_test
