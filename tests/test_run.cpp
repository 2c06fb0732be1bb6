// Running the experiment: the start button, the ticks that count the time
// field down and move the ball, the end of a run, and what the other
// controls do while one goes on.
#include <cmath>
#include <limits>
#include <string>

#include "experiment/motion.h"
#include "experiment/state.h"
#include "platform/format_settings.h"
#include "platform/timer.h"
#include "render/scene.h"
#include "tests/support/lesson_fixture.h"
#include "ui/messages.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::TRect;
using velmora_test::LessonTest;

using ExperimentRun = LessonTest;

using velmora_test::Tenths;

struct RunCase {
  int start;          // cm
  int tenthsOfTime;   // the run time, set with the spinner from "0.1"
  double lastPosition;
};

TEST_F(ExperimentRun, TheLastBallOfARunToTheFootLiesOnePixelLeftOfTheBallAtZero) {
  const TRect atFoot = render::BallBox(0.0);
  const TRect last = render::BallBox(-1.7763568394002505e-14);
  EXPECT_EQ(last, (TRect{atFoot.Left - 1, atFoot.Top, atFoot.Right - 1, atFoot.Bottom}));
  form().TrackBar1->SetPosition(160);
  spin(platform::btNext, 39);
  form().BitBtn1->Click();
  ASSERT_EQ(tickToEnd(), 40);
  EXPECT_EQ(redBounds(), (TRect{last.Left + 1, last.Top + 1, last.Right - 1, last.Bottom - 1}));
}

TEST_F(ExperimentRun, PressingStartDuringARunRestartsItFromTheRemainingTime) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(5);
  ASSERT_EQ(form().Edit2->Text(), "1.5");
  form().BitBtn1->Click();
  EXPECT_EQ(State().TickCount, 0);
  EXPECT_EQ(State().TimerSetting, 1.5);
  EXPECT_EQ(State().StartPosition, 40);
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(pictureShows(false, 40));
  EXPECT_EQ(tickToEnd(), 15);
  EXPECT_EQ(form().Edit2->Text(), "1.5");
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 15)));
}

TEST_F(ExperimentRun, TheMenuItemShowsOrHidesTheScaleFromTheNextTick) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick();
  ASSERT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 1)));
  form().N1->Click();
  EXPECT_TRUE(form().N1->Checked());
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 1))) << "the item does not redraw";
  tick();
  EXPECT_TRUE(pictureShows(true, experiment::PositionAtTick(40, 2)));
  tick();
  EXPECT_TRUE(pictureShows(true, experiment::PositionAtTick(40, 3)));
  form().N1->Click();
  EXPECT_FALSE(form().N1->Checked());
  tick();
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 4)));
}

TEST_F(ExperimentRun, TheSpinnerDuringARunLengthensItButTheEndWritesTheSetTimeBack) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(5);
  spin(platform::btNext);
  EXPECT_EQ(form().Edit2->Text(), "1.6");
  EXPECT_EQ(tickToEnd(), 16);
  EXPECT_EQ(State().TickCount, 21);
  EXPECT_EQ(form().Edit2->Text(), "2");
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 21)));

  form().BitBtn1->Click();
  tick(5);
  spin(platform::btPrev, 2);
  EXPECT_EQ(form().Edit2->Text(), "1.3");
  EXPECT_EQ(tickToEnd(), 13);
  EXPECT_EQ(State().TickCount, 18);
  EXPECT_EQ(form().Edit2->Text(), "2");
}

TEST_F(ExperimentRun, UnderACommaLocaleTheLayoutsTextStillReadsAndARunWorks) {
  platform::SetDecimalSeparator(",");
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext);
  EXPECT_EQ(form().Edit2->Text(), "0,2");
  spin(platform::btNext, 18);
  ASSERT_EQ(form().Edit2->Text(), "2");
  form().BitBtn1->Click();
  ASSERT_TRUE(errorTexts().empty()) << errorTexts().front();
  for (int n = 1; n < 20; ++n) {
    tick();
    ASSERT_EQ(form().Edit2->Text(), Tenths(20 - n, ",")) << "tick " << n;
  }
  tick();
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Edit2->Text(), "2");
  EXPECT_EQ(State().TickCount, 20);
  EXPECT_TRUE(pictureShows(false, -4.440892098500626e-15));
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(ExperimentRun, TheFirstStartUnderACommaLocaleReadsTheLayoutsFullStop) {
  platform::SetDecimalSeparator(",");
  form().BitBtn1->Click();
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(tickToEnd(), 1);
  EXPECT_EQ(form().Edit2->Text(), "0,1");
}

TEST_F(ExperimentRun, ASeparatorChangeInTheMiddleOfARunLeavesItsLengthAlone) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(6);
  ASSERT_EQ(form().Edit2->Text(), "1.4");
  platform::SetDecimalSeparator(",");
  tick();
  EXPECT_EQ(form().Edit2->Text(), "1,3");
  EXPECT_EQ(tickToEnd(), 13);
  EXPECT_EQ(State().TickCount, 20);
  EXPECT_EQ(form().Edit2->Text(), "2");
  EXPECT_TRUE(pictureShows(false, -4.440892098500626e-15));
  EXPECT_TRUE(errorBoxes.empty());
}

// ---- failures ----------------------------------------------------------------

TEST_F(ExperimentRun, AnErrorInOneTickEndsThatTickAndTheNextRunsNormally) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(4);
  ASSERT_EQ(form().Edit2->Text(), "1.6");
  form().Edit2->SetText("abc");
  tick();
  ASSERT_EQ(errorTexts(), std::vector<std::string>{"'abc' は浮動小数点数ではありません."});
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(State().TickCount, 4);
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 4)));
  form().Edit2->SetText("1.6");
  tick();
  EXPECT_EQ(form().Edit2->Text(), "1.5");
  EXPECT_EQ(State().TickCount, 5);
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 5)));
  EXPECT_EQ(tickToEnd(), 15);
  EXPECT_EQ(errorBoxes.size(), 1u);
}

// What the last picture shows, said once at the end of a run and never
// during it, and the picture's description, which says the same.
TEST_F(ExperimentRun, TheEndOfARunTellsOnceWhereThePictureShowsTheBall) {
  const std::string foot = "ボールは斜面の下に着きました。";
  const std::string past = "ボールは斜面の下を通り過ぎました。";
  const auto onSlope = [](const std::string& mark) { return "ボールは斜面の途中、" + mark + " cm の地点にあります。"; };
  const struct {
    int start;
    int tenths;
    std::string description;
    std::string outcome;
  } cases[] = {
      {40, 20, "0 cm", foot},           // a hair below the foot
      {100, 20, "60 cm", onSlope("60")},
      {40, 10, "30 cm", onSlope("30")},
      {160, 40, "0 cm", foot},
      {0, 1, "0 cm", foot},             // -0.1: the box of a hair below the foot
      {1, 3, "0.1 cm", onSlope("0.1")},
      {0, 3, "0 cm", foot},             // -0.9: still on the ground line, at the foot's column
      {9, 10, "斜面の下より先", past},  // -1: sunk into the ground line's row
      {0, 10, "斜面の下より先", past},  // partly in the picture
      {40, 30, "斜面の下より先", past},  // -50: out of the picture
  };
  for (const auto& c : cases) {
    fresh();
    form().TrackBar1->SetPosition(c.start);
    spin(platform::btNext, c.tenths - 1);
    form().BitBtn1->Click();
    tick(c.tenths - 1);
    EXPECT_EQ(form().Image1->Announcements(), 0) << c.start << " cm, " << c.tenths << " tenths: said during the run";
    ASSERT_EQ(tickToEnd(), 1);
    EXPECT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
    EXPECT_EQ(form().Image1->Announcements(), 1) << c.start << " cm, " << c.tenths << " tenths";
    EXPECT_EQ(form().Image1->Announcement(), c.outcome) << c.start << " cm, " << c.tenths << " tenths";
    EXPECT_EQ(form().Image1->Description(), "ボール: " + c.description) << c.start << " cm, " << c.tenths << " tenths";
  }
}

}  // namespace
