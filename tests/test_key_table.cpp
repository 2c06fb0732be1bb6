// The key and pointer table (support/key_table.txt) on the binding that this
// program is linked with: the headless one, or Qt's offscreen platform. The
// page runs the same table in tests/web/key_table.py.
#include <exception>
#include <string>
#include <vector>

#include "experiment/state.h"
#include "platform/exceptions.h"
#include "tests/support/key_table.h"

#ifdef VELMORA_HEADLESS
#include "platform/headless/headless.h"
#include "tests/support/lesson_fixture.h"
#else
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "tests/support/form_fixture.h"
#endif

namespace {

using platform::TWinControl;
using velmora_test::KeyRow;

#ifdef VELMORA_HEADLESS
using Base = velmora_test::LessonTest;
#else
using Base = velmora_test::FormTest;
#endif

class KeyTable : public Base {
 protected:
  TWinControl* control(const std::string& name) const {
    return dynamic_cast<TWinControl*>(form().FindComponent(name));
  }
  std::string focused() const;
  void start(const KeyRow& row);
  void act(const KeyRow& row);
};

#ifdef VELMORA_HEADLESS
std::string KeyTable::focused() const {
  TWinControl* f = platform::headless::Focused();
  return f ? f->Name() : "(none)";
}

void KeyTable::start(const KeyRow& row) { control(row.focus)->SetFocus(); }

void KeyTable::act(const KeyRow& row) {
  if (row.action == "press-upper" || row.action == "press-lower") {
    form().UpDown1->BeginPress(row.action == "press-upper" ? platform::btNext : platform::btPrev);
    form().UpDown1->EndPress();
    return;
  }
  platform::headless::Key(velmora_test::KeyOf(row.action), row.modifiers);
}
#else
std::string KeyTable::focused() const {
  for (TWinControl* stop : form().TabStops())
    if (platform::WidgetOf(*stop) == QApplication::focusWidget()) return stop->Name();
  return "(none)";
}

void KeyTable::start(const KeyRow& row) {
  showAndActivate();
  platform::WidgetOf(control(row.focus))->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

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

void KeyTable::act(const KeyRow& row) {
  if (row.action == "press-upper" || row.action == "press-lower") {
    QWidget* arrows = platform::WidgetOf(form().UpDown1);
    const int y = row.action == "press-upper" ? arrows->height() / 4 : arrows->height() * 3 / 4;
    click(arrows, QPoint(arrows->width() / 2, y));
    return;
  }
  key(qtKey(velmora_test::KeyOf(row.action)), qtModifiers(row.modifiers));
}
#endif

TEST_F(KeyTable, EveryRowHoldsOnThisBinding) {
  const std::vector<KeyRow> rows = velmora_test::ReadKeyTable(VELMORA_KEY_TABLE);
  ASSERT_GT(rows.size(), 20u);
  bool first = true;
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.line);
    if (!first) {
      TearDown();
      errorBoxes.clear();
      SetUp();
    }
    first = false;
    form().TrackBar1->SetPosition(row.slider);
    start(row);
    ASSERT_EQ(focused(), row.focus);
    changes.clear();
    spinnerClicks.clear();
    act(row);
    EXPECT_EQ(form().TrackBar1->Position(), row.position);
    EXPECT_EQ(form().Edit1->Text(), std::to_string(row.position)) << "the position field follows the slider";
    EXPECT_EQ(form().Edit2->Text(), row.time);
    EXPECT_EQ(static_cast<int>(changes.size()), row.changes);
    EXPECT_EQ(static_cast<int>(spinnerClicks.size()), row.clicks);
    EXPECT_EQ(focused(), row.focusAfter);
    EXPECT_TRUE(errorBoxes.empty());
  }
}

#ifdef VELMORA_HEADLESS
// What only a binding with a clock of its own can show to the millisecond:
// a held arrow presses at once, after 400 ms and then every 100 ms, and shows
// pressed until it is let go.
TEST_F(KeyTable, AHeldArrowRepeatsAfter400MsThenEvery100Ms) {
  using platform::headless::Advance;
  using platform::headless::LastShown;
  form().UpDown1->BeginPress(platform::btNext);
  EXPECT_EQ(spinnerClicks.size(), 1u);
  EXPECT_EQ(LastShown("UpDown1", platform::TShown::Pressed), "next");
  Advance(399);
  EXPECT_EQ(spinnerClicks.size(), 1u);
  Advance(1);
  EXPECT_EQ(spinnerClicks.size(), 2u);
  Advance(99);
  EXPECT_EQ(spinnerClicks.size(), 2u);
  Advance(501);  // 1000 ms held: 500, 600, ..., 1000
  EXPECT_EQ(spinnerClicks.size(), 8u);
  form().UpDown1->EndPress();
  EXPECT_EQ(LastShown("UpDown1", platform::TShown::Pressed), "none");
  Advance(1000);
  EXPECT_EQ(spinnerClicks.size(), 8u);
  EXPECT_EQ(form().Edit2->Text(), "0.9");
}

// The field shows its spinner's arrow pressed while its key is down.
TEST_F(KeyTable, AHeldKeyShowsTheArrowPressedUntilItsRelease) {
  using platform::headless::LastShown;
  form().Edit2->SetFocus();
  platform::headless::KeyDown(platform::TKey::Down);
  EXPECT_EQ(LastShown("UpDown1", platform::TShown::Pressed), "prev");
  EXPECT_TRUE(spinnerClicks.empty()) << "at its lowest the spinner raises nothing";
  platform::headless::KeyUp(platform::TKey::Down);
  EXPECT_EQ(LastShown("UpDown1", platform::TShown::Pressed), "none");
}

// The slider's position is the slider's own: the binding is asked to show
// each new one, clamped, and a notification follows even where it stays.
TEST_F(KeyTable, TheBindingIsAskedToShowEachClampedPosition) {
  using platform::TScrollCode;
  using platform::headless::LastShown;
  form().TrackBar1->Scroll(TScrollCode::scTrack, 250);
  EXPECT_EQ(LastShown("TrackBar1", platform::TShown::Value), "200");
  form().TrackBar1->Scroll(TScrollCode::scTrack, -5);
  EXPECT_EQ(LastShown("TrackBar1", platform::TShown::Value), "0");
  form().TrackBar1->Scroll(TScrollCode::scEndScroll);
  EXPECT_EQ(changes, (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(form().Edit1->Text(), "0");
}

// The form decides where the focus goes first: the first control in tab
// order, once the window shows, and only where none has it yet.
TEST_F(KeyTable, TheWindowThatShowsGivesTheFocusToTheFirstControlInTabOrder) {
  EXPECT_EQ(platform::headless::Focused(), nullptr);
  form().Show();
  EXPECT_EQ(platform::headless::Focused(), form().TrackBar1);
  form().Edit2->SetFocus();
  form().Close();
  form().Show();
  EXPECT_EQ(platform::headless::Focused(), form().Edit2);
}

// Enter clicks a button once per press, whatever the system repeats while it
// is held: a held Enter on the start button does not restart the run.
TEST_F(KeyTable, EnterStartsTheRunOnceAndItsRepeatsDoNotRestartIt) {
  form().BitBtn1->SetFocus();
  platform::headless::KeyDown(platform::TKey::Enter);
  ASSERT_TRUE(form().Timer1->Enabled());
  tick(3);
  platform::headless::KeyDown(platform::TKey::Enter, platform::ssRepeat);
  platform::headless::KeyDown(platform::TKey::Enter, platform::ssRepeat);
  platform::headless::KeyUp(platform::TKey::Enter);
  EXPECT_EQ(experiment::State().TickCount, 3);
  platform::headless::Key(platform::TKey::Enter);  // a new press restarts it
  EXPECT_EQ(experiment::State().TickCount, 0);
}

// An error box ends the held press: its release would never come.
TEST_F(KeyTable, AnErrorBoxEndsAHeldPress) {
  form().UpDown1->BeginPress(platform::btNext);
  platform::Application()->HandleException(std::make_exception_ptr(platform::Exception("x")));
  EXPECT_EQ(form().UpDown1->Pressed(), platform::TUDPressed::None);
  platform::headless::Advance(1000);
  EXPECT_EQ(spinnerClicks.size(), 1u);
}
#endif

}  // namespace
