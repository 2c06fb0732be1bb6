// Running the experiment on the desktop: the real timer, real clicks and keys, the exit button.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>
#include <string>

#include "experiment/motion.h"
#include "experiment/state.h"
#include "platform/format_settings.h"
#include "platform/timer.h"
#include "render/scene.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"
#include "platform/qt/handle.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::TRect;
using velmora_test::FormTest;

using ExperimentRun = FormTest;

using velmora_test::Tenths;

double below(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

struct RunCase {
  int start;          // cm
  int tenthsOfTime;   // the run time, set with the spinner from "0.1"
  double lastPosition;
};

TEST_F(ExperimentRun, EachRunLastsItsTicksCountsDownAndEndsWhereTheLawPutsIt) {
  showAndActivate();
  const RunCase cases[] = {
      {160, 40, -1.7763568394002505e-14},
      {40, 20, -4.440892098500626e-15},
      {0, 10, below(-10.0)},
      {0, 5, below(-2.5)},
      {40, 1, 39.9},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.start) + " for " + Tenths(c.tenthsOfTime));
    platform::WidgetOf(form().TrackBar1)->setFocus();  // the start button took it
    key(Qt::Key_Home);  // a notification even where the thumb already stands
    form().TrackBar1->SetPosition(c.start);
    form().Edit2->SetText("0.1");
    spin(platform::btNext, c.tenthsOfTime - 1);
    ASSERT_EQ(form().Edit2->Text(), Tenths(c.tenthsOfTime));

    click(platform::WidgetOf(form().BitBtn1));
    EXPECT_EQ(form().Label11->Caption(), ui::kGoMessage);
    EXPECT_TRUE(form().Timer1->Enabled());
    EXPECT_FALSE(State().Positioning);
    EXPECT_EQ(State().TickCount, 0);
    EXPECT_TRUE(pictureShows(true, c.start));  // the slider was moved before

    for (int n = 1; n < c.tenthsOfTime; ++n) {
      tick();
      ASSERT_EQ(form().Edit2->Text(), Tenths(c.tenthsOfTime - n)) << "tick " << n;
      ASSERT_TRUE(form().Timer1->Enabled());
      ASSERT_TRUE(pictureShows(false, experiment::PositionAtTick(c.start, n))) << "tick " << n;
    }
    EXPECT_EQ(form().Label11->Caption(), ui::kGoMessage);
    tick();
    EXPECT_FALSE(form().Timer1->Enabled());
    EXPECT_EQ(State().TickCount, c.tenthsOfTime);
    EXPECT_EQ(experiment::PositionAtTick(c.start, c.tenthsOfTime), c.lastPosition);
    EXPECT_TRUE(pictureShows(false, c.lastPosition));
    EXPECT_EQ(form().Edit2->Text(), Tenths(c.tenthsOfTime));
    EXPECT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
    EXPECT_EQ(form().Edit1->Text(), std::to_string(c.start));

    // The field shows the set time again, so a second press repeats the run,
    // this time without the scale: the slider has not moved since.
    click(platform::WidgetOf(form().BitBtn1));
    EXPECT_TRUE(pictureShows(false, c.start));
    EXPECT_EQ(tickToEnd(), c.tenthsOfTime);
    EXPECT_TRUE(pictureShows(false, c.lastPosition));
    EXPECT_EQ(form().Edit2->Text(), Tenths(c.tenthsOfTime));
  }
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(ExperimentRun, OnTheRealTimerARunOfThreeTenthsTakesThreeTicks) {
  letTheTimerTick();
  showAndActivate();
  spin(platform::btNext, 2);
  click(platform::WidgetOf(form().BitBtn1));
  ASSERT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(QTest::qWaitFor([this] { return !form().Timer1->Enabled(); }, 3000));
  EXPECT_EQ(State().TickCount, 3);
  EXPECT_EQ(form().Edit2->Text(), "0.3");
  EXPECT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
  QTest::qWait(250);
  EXPECT_EQ(State().TickCount, 3) << "ticks after the end";
}

TEST_F(ExperimentRun, MovingTheSliderDuringARunKeepsTheScaleButNotTheRunsPositions) {
  showAndActivate();
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(3);
  ASSERT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 3)));
  key(Qt::Key_Right);
  EXPECT_EQ(form().Edit1->Text(), "41");
  EXPECT_TRUE(pictureShows(true, 41));
  EXPECT_EQ(form().Edit2->Text(), "1.7");
  for (int n = 4; n <= 20; ++n) {
    tick();
    ASSERT_TRUE(pictureShows(true, experiment::PositionAtTick(40, n))) << "tick " << n;
  }
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Edit2->Text(), "2");
  EXPECT_EQ(State().StartPosition, 40);
}

TEST_F(ExperimentRun, TheExitButtonDuringARunEndsTheLoopAndTheTimerGoesWithTheForm) {
  letTheTimerTick();
  spin(platform::btNext, 19);
  int ticksAtExit = -1;
  QTimer::singleShot(0, [this] { click(platform::WidgetOf(form().BitBtn1)); });
  QTimer::singleShot(350, [&] {
    ticksAtExit = State().TickCount;
    click(platform::WidgetOf(form().Button1));
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, &QCoreApplication::quit);
  watchdog.start(5000);
  platform::Application()->Run();
  EXPECT_TRUE(watchdog.isActive()) << "the loop went on after the exit button";
  EXPECT_GE(ticksAtExit, 2);
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_FALSE(form().Visible());
  velmora_test::DeleteMainForm();
  const int ticks = State().TickCount;
  QTest::qWait(300);
  EXPECT_EQ(State().TickCount, ticks);
  EXPECT_EQ(platform::Application()->MainForm(), nullptr);
}

// ---- the decimal separator ---------------------------------------------------

TEST_F(ExperimentRun, ARefusedTimerShowsOneBoxAndLeavesTheStartHalfDone) {
  letTheTimerTick();
  platform::TTimer::SetRefusalHook([] { return true; });
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  State().TickCount = 7;
  click(platform::WidgetOf(form().BitBtn1));
  ASSERT_EQ(errorBoxes.size(), 1u);
  EXPECT_EQ(errorBoxes[0].text, "タイマーを取得できません.");
  EXPECT_EQ(errorBoxes[0].caption, "Velmora");
  EXPECT_FALSE(errorBoxes[0].lowLevel);
  EXPECT_EQ(form().Label11->Caption(), ui::kReadyMessage);
  EXPECT_TRUE(State().Positioning);
  EXPECT_FALSE(form().Timer1->Enabled());
  // The time and the start mark were read, the picture drawn and the tick
  // count reset before the timer was refused.
  EXPECT_EQ(State().TimerSetting, 2.0);
  EXPECT_EQ(State().StartPosition, 40);
  EXPECT_EQ(State().TickCount, 0);
  EXPECT_TRUE(pictureShows(true, 40));
  QTest::qWait(250);
  EXPECT_EQ(State().TickCount, 0);

  // Once the system gives timers again, the next press starts the run.
  platform::TTimer::SetRefusalHook(nullptr);
  form().BitBtn1->Click();
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(form().Label11->Caption(), ui::kGoMessage);
  EXPECT_EQ(errorBoxes.size(), 1u);
}

}  // namespace
