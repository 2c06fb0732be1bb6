// Long use of the window: ten sessions, each of at least 100 runs and 10 000
// ticks, with the slider, the spinner and the menu item used between runs and
// during them. The sessions are separate tests, so that CTest runs them side
// by side and the whole keeps to about a minute under the sanitizers. Every
// run must last as long as its time field says and end where the motion law
// puts the ball, and nothing the window is made of may grow from run to run.
// (bench/bench_soak prints the memory figure of the same use in one session.)
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <string>

#include "experiment/motion.h"
#include "experiment/state.h"
#include "render/scene.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"
#include "platform/qt/handle.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::TRect;
using platform::TUDBtnType;

constexpr int kSessions = 10;
constexpr int kRunsPerSession = 100;
constexpr int kTicksPerSession = 10'000;

// n tenths of a second as the time field shows them.
using velmora_test::Tenths;

// What the window is made of, counted.
struct Census {
  std::size_t widgets, topLevels, windowObjects, appObjects, components;
};

// The pupil's side of the time field: the spinner's own position and the
// tenths that the field shows, which drift apart once the spinner is used
// during a run (the end of a run writes the set time back, not the position).
struct TimeModel {
  int spinner = 0;
  int field = 1;
  int setting = 0;

  void press(TUDBtnType button) {
    if (button == platform::btNext) {
      if (spinner == 100) return;
      ++spinner;
      ++field;
    } else {
      if (spinner == 0) return;
      --spinner;
      if (field > 1) --field;
    }
  }
  // One tick; true when it ends the run.
  bool tick() {
    if (field > 1) return --field, false;
    field = setting;
    return true;
  }
};

class Soak : public velmora_test::FormTest, public ::testing::WithParamInterface<int> {
 protected:
  // A small deterministic generator, seeded by the session.
  std::uint32_t next() { return seed_ = seed_ * 1664525u + 1013904223u, seed_ >> 8; }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

  Census census() const {
    return {static_cast<std::size_t>(QApplication::allWidgets().size()),
            static_cast<std::size_t>(QApplication::topLevelWidgets().size()),
            static_cast<std::size_t>(window()->findChildren<QObject*>().size()),
            static_cast<std::size_t>(qApp->findChildren<QObject*>().size()), form().Components().size()};
  }

  void press(TUDBtnType button) {
    spin(button);
    model_.press(button);
  }

  // A slider notification by key, or a move from code.
  void moveSlider() {
    static const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_PageDown,
                                   Qt::Key_Home,  Qt::Key_End,  Qt::Key_Up,     Qt::Key_Down};
    if (below(3) == 0) form().TrackBar1->SetPosition(below(201));
    else QTest::keyClick(platform::WidgetOf(form().TrackBar1), keys[below(8)]);
  }

  // Now and then through the real context menu, whose loop would let the
  // real timer tick, so only between runs; otherwise as its item.
  void toggleScale(bool betweenRuns) {
    if (betweenRuns && below(4) == 0) {
      ASSERT_TRUE(withContextMenu(platform::WidgetOf(form().Image1), [](QMenu& menu) { choose(menu, 0); }));
    } else {
      form().N1->Click();
    }
    alwaysShow_ = !alwaysShow_;
  }

  std::uint32_t seed_ = 0;
  TimeModel model_;
  bool alwaysShow_ = false;
};

TEST_P(Soak, EveryRunEndsWhereTheLawSaysAndTheWindowGrowsNothing) {
  seed_ = 0x9e3779b9u * static_cast<std::uint32_t>(GetParam() + 1);
  showAndActivate();
  // Each kind of input once, so that whatever Qt makes at its first use
  // (input devices, the menu's parts) exists before the count.
  ASSERT_TRUE(withContextMenu(platform::WidgetOf(form().Image1)));
  QTest::keyClick(platform::WidgetOf(form().TrackBar1), Qt::Key_Home);
  click(platform::WidgetOf(form().BitBtn1));
  ASSERT_EQ(tickToEnd(), 1);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const Census before = census();

  int runs = 0;
  long ticks = 0;
  while (runs < kRunsPerSession || ticks < kTicksPerSession) {
    SCOPED_TRACE("session " + std::to_string(GetParam()) + ", run " + std::to_string(runs));
    // Between runs: the slider, the spinner and the menu item, each now and
    // then. Most runs are long; one in five is short enough that the ball
    // ends on the picture.
    if (below(2) == 0) moveSlider();
    const int target = below(5) == 0 ? 1 + below(40) : 89 + below(13);
    for (int guard = 0; model_.field != target && guard < 200; ++guard)
      press(model_.field < target ? platform::btNext : platform::btPrev);
    if (below(5) == 0) toggleScale(true);
    if (HasFatalFailure()) return;

    const int start = form().TrackBar1->Position();
    ASSERT_EQ(form().Edit1->Text(), std::to_string(start));
    ASSERT_EQ(form().Edit2->Text(), Tenths(model_.field));
    if (runs % 2) click(platform::WidgetOf(form().BitBtn1));
    else form().BitBtn1->Click();
    ASSERT_TRUE(form().Timer1->Enabled());
    model_.setting = model_.field;
    const std::size_t notifications = changes.size();

    // During the run, now and then: the spinner, the slider, the menu item.
    const int busyAt = below(40);
    int runTicks = 0;
    bool ended = false;
    while (!ended) {
      if (runTicks == busyAt) {
        switch (below(4)) {
          case 0: press(platform::btNext); break;
          case 1: press(platform::btPrev); break;
          case 2: moveSlider(); break;
          case 3: toggleScale(false); break;
        }
        if (HasFatalFailure()) return;
      }
      ended = model_.tick();
      tick();
      ++runTicks;
      ASSERT_EQ(form().Timer1->Enabled(), !ended) << "tick " << runTicks;
      ASSERT_EQ(form().Edit2->Text(), Tenths(model_.field)) << "tick " << runTicks;
      ASSERT_LE(runTicks, 1100);
    }
    ticks += runTicks;
    ++runs;

    ASSERT_EQ(State().TickCount, runTicks);
    ASSERT_EQ(State().StartPosition, start);
    ASSERT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
    ASSERT_EQ(form().Edit1->Text(), std::to_string(form().TrackBar1->Position()));
    ASSERT_EQ(State().AlwaysShowScale, alwaysShow_);
    if (runs % 10 == 1) {
      const double last = experiment::PositionAtTick(start, runTicks);
      const bool scale = changes.size() > notifications || alwaysShow_;
      ASSERT_TRUE(pictureShows(scale, last));
      // The red of the ball lies inside the box of its position, as far as
      // the box lies on the picture.
      const TRect whole = render::BallBox(last);
      const TRect box{std::max(whole.Left, 0), std::max(whole.Top, 0), std::min(whole.Right, 841),
                      std::min(whole.Bottom, 337)};
      const TRect red = redBounds();
      const bool wholeBox = box == whole;
      const bool inside = wholeBox ? red.Left > box.Left && red.Top > box.Top && red.Right < box.Right &&
                                         red.Bottom < box.Bottom
                                   : red.Right <= red.Left || (red.Left >= box.Left && red.Top >= box.Top &&
                                                               red.Right <= box.Right && red.Bottom <= box.Bottom);
      ASSERT_TRUE(inside) << "red in (" << red.Left << ", " << red.Top << ", " << red.Right << ", " << red.Bottom
                          << ")";
    }
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const Census after = census();
  EXPECT_EQ(after.widgets, before.widgets);
  EXPECT_EQ(after.topLevels, before.topLevels);
  EXPECT_EQ(after.windowObjects, before.windowObjects);
  EXPECT_EQ(after.appObjects, before.appObjects);
  EXPECT_EQ(after.components, before.components);
  EXPECT_TRUE(errorBoxes.empty()) << errorBoxes.front().text;
  RecordProperty("runs", runs);
  RecordProperty("ticks", static_cast<int>(ticks));
}

INSTANTIATE_TEST_SUITE_P(TenSessions, Soak, ::testing::Range(0, kSessions));

}  // namespace
