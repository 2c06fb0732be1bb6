#include "tests/support/form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "experiment/state.h"
#include "platform/format_settings.h"
#include "platform/timer.h"
#include "render/scene.h"

namespace velmora_test {

using platform::TBitmap;
using platform::TRect;

void DeleteMainForm() {
  delete ui::Form1;
  ui::Form1 = nullptr;
}

void FormTest::SetUp() {
  experiment::State() = {};
  platform::SetDecimalSeparator(".");
  platform::TTimer::SetRefusalHook(nullptr);
  platform::Application()->SetTitle("Velmora");
  platform::Application()->SetErrorBoxPresenter(
      [this](const platform::TErrorBoxRequest& request) { errorBoxes.push_back(request); });
  platform::Application()->CreateForm(ui::Form1);
  ASSERT_NE(ui::Form1, nullptr);
  ASSERT_TRUE(errorBoxes.empty()) << errorBoxes.front().text;

  // Record the events on their way to the handlers, which still run.
  auto change = form().TrackBar1->OnChange;
  form().TrackBar1->OnChange = [this, change](platform::TObject* sender) {
    changes.push_back(form().TrackBar1->Position());
    change(sender);
  };
  auto timer = form().Timer1->OnTimer;
  form().Timer1->OnTimer = [this, timer](platform::TObject* sender) {
    if (realTicks_ || handTick_) timer(sender);
  };
  auto spinner = form().UpDown1->OnClick;
  form().UpDown1->OnClick = [this, spinner](platform::TObject* sender, platform::TUDBtnType button) {
    spinnerClicks.push_back(button);
    spinner(sender, button);
  };
}

void FormTest::TearDown() {
  DeleteMainForm();
  platform::TTimer::SetRefusalHook(nullptr);
  platform::SetDecimalSeparator(".");
  platform::Application()->SetErrorBoxPresenter(nullptr);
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

std::vector<std::string> FormTest::errorTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : errorBoxes) texts.push_back(box.text);
  return texts;
}

const TBitmap& FormTest::picture() const {
  const TBitmap* bitmap = form().Image1->Picture();
  if (!bitmap) throw std::logic_error("Image1 holds no picture");
  return *bitmap;
}

TBitmap FormTest::referencePicture(bool showScale, double position) {
  TBitmap bitmap(841, 337);
  platform::TCanvas canvas(bitmap);
  render::DrawScene(canvas, bitmap.Width(), bitmap.Height(), showScale);
  render::DrawBall(canvas, position);
  return bitmap;
}

::testing::AssertionResult FormTest::pictureShows(bool showScale, double position) const {
  const TBitmap& actual = picture();
  const TBitmap expected = referencePicture(showScale, position);
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "picture of " << actual.Width() << " x " << actual.Height();
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (!(actual.Pixel(x, y) == expected.Pixel(x, y))) {
        const TRect red = redBounds();
        return ::testing::AssertionFailure()
               << "differs from the scene " << (showScale ? "with" : "without") << " scale and the ball at "
               << ::testing::PrintToString(position) << " first at (" << x << ", " << y << "); red pixels in ("
               << red.Left << ", " << red.Top << ", " << red.Right << ", " << red.Bottom << ")";
      }
  return ::testing::AssertionSuccess();
}

TRect FormTest::redBounds() const {
  const TBitmap& b = picture();
  TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == platform::clRed) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Right < r.Left ? TRect{} : r;
}

void FormTest::tick(int count) {
  handTick_ = true;
  for (int i = 0; i < count; ++i) form().Timer1->Tick();
  handTick_ = false;
}

int FormTest::tickToEnd(int limit) {
  int ticks = 0;
  while (form().Timer1->Enabled() && ticks < limit) {
    tick();
    ++ticks;
  }
  return ticks;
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

void FormTest::spin(platform::TUDBtnType button, int times) {
  for (int i = 0; i < times; ++i) form().UpDown1->Press(button);
}

}  // namespace velmora_test
