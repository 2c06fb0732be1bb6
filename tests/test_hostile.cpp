// Hostile use of the window: bursts of thousands of slider and spinner
// events, the start button hammered during a run, the window closed while a
// run goes on and while an error box is open. Nothing may crash, and what the
// window shows afterwards must follow from what was done.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "experiment/motion.h"
#include "experiment/state.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"
#include "platform/qt/handle.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::TObject;
using platform::TUDBtnType;

using velmora_test::Tenths;

class Hostile : public velmora_test::FormTest {
 protected:
  std::uint32_t next() { return seed_ = seed_ * 1664525u + 1013904223u, seed_ >> 8; }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

  // The timer's event straight to its handler, as the layout binds it, for
  // the tests that let the real timer tick; each tick is recorded.
  void bindRealTimer() {
    auto handler = form().FindMethod<void(TObject*)>("Timer1Timer");
    form().Timer1->OnTimer = [this, handler](TObject* sender) {
      ++realTicks;
      handler(sender);
    };
  }

  // The slider's position after a key, as the slider defines its steps.
  static int afterKey(int position, Qt::Key key) {
    switch (key) {
      case Qt::Key_Right: case Qt::Key_Up: return std::min(200, position + 1);
      case Qt::Key_Left: case Qt::Key_Down: return std::max(0, position - 1);
      case Qt::Key_PageUp: return std::min(200, position + 2);
      case Qt::Key_PageDown: return std::max(0, position - 2);
      case Qt::Key_Home: return 0;
      default: return 200;
    }
  }

  std::uint32_t seed_ = 12345;
  int realTicks = 0;
};

// ---- bursts -------------------------------------------------------------------

TEST_F(Hostile, ABurstOfSliderKeysAndSpinnerPressesDuringARunLeavesEveryRuleIntact) {
  static const Qt::Key keys[] = {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                                 Qt::Key_PageDown};
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 49);  // 5 s
  form().BitBtn1->Click();
  int position = 40, spinner = 49, field = 50, counted = 0;
  std::size_t keyPresses = 0;
  for (int event = 0; event < 2000; ++event) {
    if (below(2) == 0) {
      const Qt::Key key = keys[below(6)];
      QTest::keyClick(platform::WidgetOf(form().TrackBar1), key);
      position = afterKey(position, key);
      ++keyPresses;
    } else {
      const TUDBtnType button = below(2) ? platform::btNext : platform::btPrev;
      const int before = spinner;
      spinner = std::clamp(spinner + (button == platform::btNext ? 1 : -1), 0, 100);
      if (spinner != before) field = button == platform::btNext ? field + 1 : std::max(1, field - 1);
      spin(button);
    }
    // A tick now and then, as they come between the other events.
    if (event % 100 == 99 && field > 1) {
      tick();
      --field;
      ++counted;
    }
    ASSERT_EQ(form().TrackBar1->Position(), position) << "event " << event;
    ASSERT_EQ(form().Edit1->Text(), std::to_string(position)) << "event " << event;
    ASSERT_EQ(form().Edit2->Text(), Tenths(field)) << "event " << event;
  }
  // Every key raised its notification on the press and on the release.
  EXPECT_GE(changes.size(), 2 * keyPresses);
  EXPECT_TRUE(std::all_of(changes.begin(), changes.end(), [](int p) { return p >= 0 && p <= 200; }));

  // The run goes on from the mark it started at, whatever the slider did.
  EXPECT_EQ(tickToEnd(), field);
  EXPECT_EQ(State().TickCount, counted + field);
  EXPECT_EQ(form().Edit2->Text(), "5");
  EXPECT_EQ(State().StartPosition, 40);
  EXPECT_TRUE(pictureShows(true, experiment::PositionAtTick(40, counted + field)));
  EXPECT_TRUE(errorBoxes.empty());
}

// ---- the start button hammered --------------------------------------------------

TEST_F(Hostile, HammeringStartBetweenTicksRestartsFromTheRemainingTimeEachTime) {
  form().TrackBar1->SetPosition(160);
  spin(platform::btNext, 39);  // 4 s
  form().BitBtn1->Click();
  int field = 40, setting = 40, sinceStart = 0;
  for (int round = 0; round < 300 && form().Timer1->Enabled(); ++round) {
    for (int n = below(4); n > 0; --n) {
      if (below(2)) click(platform::WidgetOf(form().BitBtn1));
      else form().BitBtn1->Click();
      setting = field;
      sinceStart = 0;
      ASSERT_EQ(State().TickCount, 0);
      ASSERT_EQ(form().Label11->Caption(), ui::kGoMessage);
    }
    // Now and then a spinner press makes the remaining time longer again.
    if (below(3) == 0 && form().UpDown1->Position() < 100) {
      spin(platform::btNext);
      ++field;
    }
    tick();
    ++sinceStart;
    if (field > 1) --field;
    else field = setting;
    ASSERT_EQ(State().TickCount, sinceStart);
    ASSERT_EQ(form().Edit2->Text(), Tenths(field));
  }
  ASSERT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Edit2->Text(), Tenths(setting));
  EXPECT_EQ(State().TimerSetting * 10, setting);
  EXPECT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(160, sinceStart)));
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Hostile, RealClicksOnStartEveryFewMillisecondsNeitherHoldBackNorAddTicks) {
  bindRealTimer();
  showAndActivate();
  spin(platform::btNext, 29);  // 3 s
  QTimer hammer;
  int clicks = 0;
  QObject::connect(&hammer, &QTimer::timeout, [&] {
    click(platform::WidgetOf(form().BitBtn1));
    ++clicks;
  });
  form().BitBtn1->Click();
  QElapsedTimer clock;
  clock.start();
  hammer.start(15);
  QTest::qWait(1500);
  hammer.stop();
  const qint64 elapsed = clock.elapsed();
  // A timer that began its period anew at each press would never have ticked;
  // one that ticked at each press would have ticked at every one.
  EXPECT_GE(clicks, 10);
  EXPECT_GE(realTicks, 4) << clicks << " presses in " << elapsed << " ms";
  EXPECT_LE(realTicks, elapsed / 100 + 2) << clicks << " presses in " << elapsed << " ms";

  // After the last press the run lasts what the field showed then, and ends
  // by writing that time back.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form().Timer1->Enabled(); }, 30000));
  const int set = static_cast<int>(State().TimerSetting * 10 + 0.5);
  EXPECT_EQ(form().Edit2->Text(), Tenths(set));
  EXPECT_EQ(State().TickCount, set);
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(0, set)));
  EXPECT_TRUE(errorBoxes.empty());
}

// ---- closing the window ---------------------------------------------------------

TEST_F(Hostile, ClosingTheWindowDuringARunThenDeletingItEndsTheTicksCleanly) {
  bindRealTimer();
  showAndActivate();
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  ASSERT_TRUE(QTest::qWaitFor([] { return State().TickCount >= 2; }, 2000));
  form().Close();
  EXPECT_FALSE(form().Visible());
  // The hidden window's run goes on to its end, harmlessly.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form().Timer1->Enabled(); }, 5000));
  EXPECT_EQ(State().TickCount, 20);
  EXPECT_EQ(form().Edit2->Text(), "2");
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 20)));

  // Closed again, this time in the middle of a run, and deleted at once.
  form().Show();
  form().BitBtn1->Click();
  ASSERT_TRUE(QTest::qWaitFor([] { return State().TickCount >= 2; }, 2000));
  form().Close();
  velmora_test::DeleteMainForm();
  const int ticks = realTicks;
  QTest::qWait(350);
  EXPECT_EQ(realTicks, ticks);
  EXPECT_EQ(platform::Application()->MainForm(), nullptr);
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Hostile, ClosingTheWindowWhileAnErrorBoxIsOpenEndsTheLoopAndLosesNothing) {
  platform::Application()->SetErrorBoxPresenter(nullptr);  // the real, modal box
  bindRealTimer();
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 29);  // 3 s

  QObject steps;  // the steps below end with the test, fired or not
  QPointer<QMessageBox> box;
  int ticksAtOpen = -1, ticksUnderBox = -1;
  bool closedWhileOpen = false, okClicked = false;
  QTimer::singleShot(0, &steps, [&] {
    form().BitBtn1->Click();
    form().Edit1->SetText("abc");
  });
  // A second press takes the remaining time, then fails on the mark: the box
  // opens over the window, and the run ticks on beneath it.
  QTimer::singleShot(350, &steps, [&] { click(platform::WidgetOf(form().BitBtn1)); });
  QTimer::singleShot(450, &steps, [&] {
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ticksAtOpen = State().TickCount;
  });
  QTimer::singleShot(800, &steps, [&] {
    ticksUnderBox = State().TickCount;
    closedWhileOpen = box && box->isVisible();
    form().Close();
  });
  QTimer::singleShot(1200, &steps, [&] {
    if (box) box->button(QMessageBox::Ok)->click();
    okClicked = true;
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, &QCoreApplication::quit);
  watchdog.start(10000);
  platform::Application()->Run();
  EXPECT_TRUE(watchdog.isActive()) << "the loop went on after the window was closed";

  ASSERT_TRUE(closedWhileOpen) << "no error box was open";
  ASSERT_FALSE(box.isNull() ? false : box->isVisible()) << "the box outlived the loop";
  EXPECT_FALSE(okClicked) << "the box kept the program going after its window had closed";
  EXPECT_FALSE(form().Visible());
  EXPECT_GE(ticksUnderBox, ticksAtOpen + 2) << "the run did not tick under the box";
  // The failed press had taken the remaining time, not the mark.
  EXPECT_EQ(State().StartPosition, 40);
  EXPECT_GT(State().TimerSetting, 2.0);
  EXPECT_LT(State().TimerSetting, 3.0);
  EXPECT_EQ(form().Edit1->Text(), "abc");
  EXPECT_EQ(form().Label11->Caption(), ui::kReadyMessage);
  EXPECT_TRUE(form().Timer1->Enabled());

  velmora_test::DeleteMainForm();
  const int ticks = realTicks;
  QTest::qWait(300);
  EXPECT_EQ(realTicks, ticks);
}

}  // namespace
