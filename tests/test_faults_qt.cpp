// Failures injected into the running window that need the real timer.
#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell.h"
#include "experiment/motion.h"
#include "experiment/state.h"
#include "platform/error_box.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/resources.h"
#include "platform/timer.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::Application;
using platform::EAbort;
using platform::Exception;
using platform::TObject;
using velmora_test::FormTest;

using Faults = FormTest;

// The last tick of a run from 40 cm for 2 s puts the ball a hair below 0.
const double kFootFrom40 = experiment::PositionAtTick(40, 20);

// ---- the timer that cannot be had -----------------------------------------

TEST_F(Faults, TheRealTimerTicksOnAfterATickThatFailed) {
  // The timer's event straight to the handler, as the layout binds it.
  form().Timer1->OnTimer = form().FindMethod<void(TObject*)>("Timer1Timer");
  spin(platform::btNext, 2);
  form().BitBtn1->Click();
  form().Edit2->SetText("abc");
  ASSERT_TRUE(QTest::qWaitFor([this] { return errorBoxes.size() >= 2; }, 2000));
  EXPECT_EQ(State().TickCount, 0);
  EXPECT_TRUE(form().Timer1->Enabled());
  form().Edit2->SetText("0.3");
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form().Timer1->Enabled(); }, 2000));
  EXPECT_EQ(State().TickCount, 3);
  EXPECT_EQ(form().Edit2->Text(), "0.3");
  for (const auto& box : errorBoxes) EXPECT_EQ(box.text, "'abc' は浮動小数点数ではありません.");
}

}  // namespace
