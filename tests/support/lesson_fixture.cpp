#include "tests/support/lesson_fixture.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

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

void LessonTest::SetUp() {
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

void LessonTest::TearDown() {
  DeleteMainForm();
  platform::TTimer::SetRefusalHook(nullptr);
  platform::SetDecimalSeparator(".");
  platform::Application()->SetErrorBoxPresenter(nullptr);
  SettleBinding();
}

std::vector<std::string> LessonTest::errorTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : errorBoxes) texts.push_back(box.text);
  return texts;
}

const TBitmap& LessonTest::picture() const {
  const TBitmap* bitmap = form().Image1->Picture();
  if (!bitmap) throw std::logic_error("Image1 holds no picture");
  return *bitmap;
}

TBitmap LessonTest::referencePicture(bool showScale, double position) {
  TBitmap bitmap(841, 337);
  platform::TCanvas canvas(bitmap);
  render::DrawScene(canvas, bitmap.Width(), bitmap.Height(), showScale);
  render::DrawBall(canvas, position);
  return bitmap;
}

::testing::AssertionResult LessonTest::pictureShows(bool showScale, double position) const {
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

TRect LessonTest::redBounds() const {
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

void LessonTest::tick(int count) {
  handTick_ = true;
  for (int i = 0; i < count; ++i) form().Timer1->Tick();
  handTick_ = false;
}

int LessonTest::tickToEnd(int limit) {
  int ticks = 0;
  while (form().Timer1->Enabled() && ticks < limit) {
    tick();
    ++ticks;
  }
  return ticks;
}

void LessonTest::spin(platform::TUDBtnType button, int times) {
  for (int i = 0; i < times; ++i) form().UpDown1->Press(button);
}

}  // namespace velmora_test
