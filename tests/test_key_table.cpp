// The key and pointer table (support/key_table.txt) on the binding that this
// program is linked with, through that binding's driver (support/key_driver.h):
// the headless one, or Qt's offscreen platform. The page runs the same table
// in tests/web/key_table.py.
#include <exception>
#include <string>
#include <vector>

#include "experiment/state.h"
#include "platform/exceptions.h"
#include "tests/support/key_driver.h"
#include "tests/support/key_table.h"
#include "tests/support/lesson_fixture.h"

namespace {

using platform::TWinControl;
using velmora_test::KeyRow;

class KeyTable : public velmora_test::LessonTest {
 protected:
  void SetUp() override {
    LessonTest::SetUp();
    driver = velmora_test::MakeKeyDriver(form());
    // When each notification came, on the driver's clock.
    auto change = form().TrackBar1->OnChange;
    form().TrackBar1->OnChange = [this, change](platform::TObject* sender) {
      changedAt.push_back(driver->Now());
      change(sender);
    };
  }
  TWinControl* control(const std::string& name) const {
    return dynamic_cast<TWinControl*>(form().FindComponent(name));
  }
  void act(const KeyRow& row);

  std::unique_ptr<velmora_test::KeyDriver> driver;
  std::vector<double> changedAt;
};

void KeyTable::act(const KeyRow& row) {
  if (row.action == "press-upper" || row.action == "press-lower") return driver->ClickArrow(row.action == "press-upper");
  if (row.action == "hold-track") {
    // Held until the thumb has come to rest: its final position stands a
    // repeat period unchanged.
    driver->HoldTrack(row.argument, [&] {
      return form().TrackBar1->Position() == row.position &&
             driver->Now() - changedAt.back() > 3 * platform::THeldPress::kRepeatPeriodMs;
    });
    return;
  }
  if (row.action == "increase" || row.action == "decrease") {
    platform::TPropertyValue lineSize;
    lineSize.integer = row.argument;
    form().TrackBar1->SetProperty("LineSize", lineSize);
    changedAt.clear();
    changes.clear();
    driver->SliderAction(row.action == "increase" ? platform::TAccessibleAction::Increase
                                                  : platform::TAccessibleAction::Decrease);
    return;
  }
  driver->Key(velmora_test::KeyOf(row.action), row.modifiers);
}

TEST_F(KeyTable, EveryRowHoldsOnThisBinding) {
  const std::vector<KeyRow> rows = velmora_test::ReadKeyTable(VELMORA_KEY_TABLE);
  ASSERT_GT(rows.size(), 20u);
  bool first = true;
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.line);
    if (!first) {
      fresh();
      changedAt.clear();
    }
    first = false;
    form().TrackBar1->SetPosition(row.slider);
    driver->Start(*control(row.focus));
    ASSERT_EQ(driver->Focused(), row.focus);
    changes.clear();
    changedAt.clear();
    spinnerClicks.clear();
    act(row);
    EXPECT_EQ(form().TrackBar1->Position(), row.position);
    EXPECT_EQ(form().Edit1->Text(), std::to_string(row.position)) << "the position field follows the slider";
    EXPECT_EQ(form().Edit2->Text(), row.time);
    EXPECT_EQ(static_cast<int>(changes.size()), row.changes);
    EXPECT_EQ(static_cast<int>(spinnerClicks.size()), row.clicks);
    EXPECT_EQ(driver->Focused(), row.focusAfter);
    EXPECT_TRUE(errorBoxes.empty());
    if (row.action == "hold-track" && changedAt.size() >= 3) {
      // The first repeat comes after the delay, each further one after the
      // period: never sooner, on any clock (a loaded machine only delays).
      const double slack = driver->VirtualClock() ? 0.0 : 2.0;
      EXPECT_GE(changedAt[1] - changedAt[0], platform::THeldPress::kRepeatDelayMs - slack);
      for (std::size_t i = 2; i + 1 < changedAt.size(); ++i)
        EXPECT_GE(changedAt[i] - changedAt[i - 1], platform::THeldPress::kRepeatPeriodMs - slack) << "repeat " << i;
    }
  }
}

// What only a clock that the test moves can show to the millisecond: a held
// press repeats at once, after 400 ms and then every 100 ms, and shows
// pressed until it is let go; the same timing on the spinner's arrow and on
// the slider's track.
TEST_F(KeyTable, AHeldArrowAndAHeldTrackRepeatAfter400MsThenEvery100Ms) {
  if (!driver->VirtualClock()) GTEST_SKIP() << "the binding's clock is the system's";
  form().UpDown1->OnPointerDown(platform::TPart::UpperArrow, 0);
  EXPECT_EQ(spinnerClicks.size(), 1u);
  EXPECT_EQ(form().UpDown1->Pressed(), platform::TUDPressed::Next);
  driver->Advance(399);
  EXPECT_EQ(spinnerClicks.size(), 1u);
  driver->Advance(1);
  EXPECT_EQ(spinnerClicks.size(), 2u);
  driver->Advance(99);
  EXPECT_EQ(spinnerClicks.size(), 2u);
  driver->Advance(501);  // 1000 ms held: 500, 600, ..., 1000
  EXPECT_EQ(spinnerClicks.size(), 8u);
  form().UpDown1->OnPointerUp();
  EXPECT_EQ(form().UpDown1->Pressed(), platform::TUDPressed::None);
  driver->Advance(1000);
  EXPECT_EQ(spinnerClicks.size(), 8u);
  EXPECT_EQ(form().Edit2->Text(), "0.9");

  // The track: pages at 0, 400, 500 and 600 ms while the pointer stands at
  // 100; the pointer moves back to 8 and the paging stops there.
  const double pressed = driver->Now();
  form().TrackBar1->OnPointerDown(platform::TPart::TrackAfter, 100);
  driver->Advance(600);
  std::vector<double> after;
  for (double at : changedAt) after.push_back(at - pressed);
  EXPECT_EQ(after, (std::vector<double>{0, 400, 500, 600}));
  form().TrackBar1->OnPointerMove(8);
  driver->Advance(1000);
  EXPECT_EQ(form().TrackBar1->Position(), 8);
  form().TrackBar1->OnPointerUp();
  EXPECT_EQ(changes, (std::vector<int>{2, 4, 6, 8, 8}));
}

// The field shows its spinner's arrow pressed while its key is down.
TEST_F(KeyTable, AHeldKeyShowsTheArrowPressedUntilItsRelease) {
  form().Edit2->SetFocus();
  form().Edit2->OnKeyDown(platform::TKey::Down, platform::ssNone);
  EXPECT_EQ(form().UpDown1->Pressed(), platform::TUDPressed::Prev);
  EXPECT_TRUE(spinnerClicks.empty()) << "at its lowest the spinner raises nothing";
  form().Edit2->OnKeyUp(platform::TKey::Down, platform::ssNone);
  EXPECT_EQ(form().UpDown1->Pressed(), platform::TUDPressed::None);
}

// The slider's position is the slider's own: each new one is clamped, and a
// notification follows even where it stays.
TEST_F(KeyTable, EachScrollIsClampedAndNotified) {
  using platform::TScrollCode;
  form().TrackBar1->Scroll(TScrollCode::scTrack, 250);
  EXPECT_EQ(form().TrackBar1->Position(), 200);
  form().TrackBar1->Scroll(TScrollCode::scTrack, -5);
  EXPECT_EQ(form().TrackBar1->Position(), 0);
  form().TrackBar1->Scroll(TScrollCode::scEndScroll);
  EXPECT_EQ(changes, (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(form().Edit1->Text(), "0");
}

// The form decides where the focus goes first: the first control in tab
// order, once the window shows, and only where none has it yet.
TEST_F(KeyTable, TheWindowThatShowsGivesTheFocusToTheFirstControlInTabOrder) {
  if (!driver->VirtualClock()) GTEST_SKIP() << "the window of the real toolkit is shown by the driver";
  EXPECT_EQ(driver->Focused(), "(none)");
  form().Show();
  EXPECT_EQ(driver->Focused(), "TrackBar1");
  form().Edit2->SetFocus();
  form().Close();
  form().Show();
  EXPECT_EQ(driver->Focused(), "Edit2");
}

// A window inside a host page lets Tab leave it at either end of the tab
// order; elsewhere it goes round.
TEST_F(KeyTable, InAHostPageTabLeavesTheWindowAtEitherEnd) {
  form().SetTabLeavesAtEnds(true);
  driver->Start(*form().BitBtn1);
  EXPECT_FALSE(form().BitBtn1->OnKeyDown(platform::TKey::Tab, platform::ssNone));
  EXPECT_TRUE(form().BitBtn1->OnKeyDown(platform::TKey::Tab, platform::ssShift));
  EXPECT_EQ(driver->Focused(), "Edit1");
  driver->Start(*form().TrackBar1);
  EXPECT_FALSE(form().TrackBar1->OnKeyDown(platform::TKey::Tab, platform::ssShift));
  EXPECT_TRUE(form().TrackBar1->OnKeyDown(platform::TKey::Tab, platform::ssNone));
  EXPECT_EQ(driver->Focused(), "Button1");
}

// Enter clicks a button once per press, whatever the system repeats while it
// is held: a held Enter on the start button does not restart the run.
TEST_F(KeyTable, EnterStartsTheRunOnceAndItsRepeatsDoNotRestartIt) {
  form().BitBtn1->SetFocus();
  form().BitBtn1->OnKeyDown(platform::TKey::Enter, platform::ssNone);
  ASSERT_TRUE(form().Timer1->Enabled());
  tick(3);
  form().BitBtn1->OnKeyDown(platform::TKey::Enter, platform::ssRepeat);
  form().BitBtn1->OnKeyDown(platform::TKey::Enter, platform::ssRepeat);
  form().BitBtn1->OnKeyUp(platform::TKey::Enter, platform::ssNone);
  EXPECT_EQ(experiment::State().TickCount, 3);
  form().BitBtn1->OnKeyDown(platform::TKey::Enter, platform::ssNone);  // a new press restarts it
  EXPECT_EQ(experiment::State().TickCount, 0);
}

// An error box ends a held press, on the arrow and on the track: its
// release would never come.
TEST_F(KeyTable, AnErrorBoxEndsAHeldPress) {
  if (!driver->VirtualClock()) GTEST_SKIP() << "the binding's clock is the system's";
  form().UpDown1->OnPointerDown(platform::TPart::UpperArrow, 0);
  platform::Application()->HandleException(std::make_exception_ptr(platform::Exception("x")));
  EXPECT_EQ(form().UpDown1->Pressed(), platform::TUDPressed::None);
  form().TrackBar1->OnPointerDown(platform::TPart::TrackAfter, 100);
  platform::Application()->HandleException(std::make_exception_ptr(platform::Exception("x")));
  driver->Advance(1000);
  EXPECT_EQ(spinnerClicks.size(), 1u);
  EXPECT_EQ(form().TrackBar1->Position(), 2);
}

}  // namespace
