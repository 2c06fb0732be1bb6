// Failures injected into the running window: a timer that the system refuses,
// an error or an abort raised in each handler, a decimal separator that
// changes under a run, a missing layout and thrown objects of a foreign kind.
// Each time the program reports what it must, exactly once, and goes on with
// its state as far as the failing handler had brought it.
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
#include "tests/support/lesson_fixture.h"
#include "ui/messages.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::Application;
using platform::EAbort;
using platform::Exception;
using platform::TObject;
using velmora_test::LessonTest;

using Faults = LessonTest;

// The last tick of a run from 40 cm for 2 s puts the ball a hair below 0.
const double kFootFrom40 = experiment::PositionAtTick(40, 20);

// ---- the timer that cannot be had -----------------------------------------

TEST_F(Faults, ARefusedTimerAfterAFinishedRunLeavesThePlacingFlagCleared) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  ASSERT_EQ(tickToEnd(), 20);
  ASSERT_FALSE(State().Positioning);

  platform::TTimer::SetRefusalHook([] { return true; });
  form().BitBtn1->Click();
  ASSERT_EQ(errorTexts(), std::vector<std::string>{"タイマーを取得できません."});
  EXPECT_EQ(form().Label11->Caption(), ui::kReadyMessage);
  EXPECT_FALSE(State().Positioning);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(State().TickCount, 0);
  EXPECT_TRUE(pictureShows(false, 40));
  EXPECT_EQ(form().Edit2->Text(), "2");
}

TEST_F(Faults, ARefusalWhileTheTimerRunsDoesNotTouchTheRestart) {
  // The running timer is already held: enabling it again asks for nothing.
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(5);
  platform::TTimer::SetRefusalHook([] { return true; });
  form().BitBtn1->Click();
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(form().Label11->Caption(), ui::kGoMessage);
  EXPECT_EQ(State().TimerSetting, 1.5);
  EXPECT_EQ(tickToEnd(), 15);
  EXPECT_EQ(form().Edit2->Text(), "1.5");
  EXPECT_TRUE(errorBoxes.empty());
}

// ---- texts that no longer parse --------------------------------------------

TEST_F(Faults, AStartThatCannotReadItsFieldsStopsAtTheFieldItCouldNotRead) {
  const platform::TBitmap before = picture();
  form().Edit2->SetText("abc");
  form().BitBtn1->Click();
  ASSERT_EQ(errorTexts(), std::vector<std::string>{"'abc' は浮動小数点数ではありません."});
  EXPECT_EQ(form().Label11->Caption(), ui::kReadyMessage);
  EXPECT_EQ(State().TimerSetting, 0.0);
  EXPECT_TRUE(State().Positioning);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_TRUE(before.SamePixels(picture())) << "the picture was redrawn";

  form().Edit2->SetText("0.3");
  form().Edit1->SetText("4O");
  form().BitBtn1->Click();
  ASSERT_EQ(errorBoxes.size(), 2u);
  EXPECT_EQ(errorBoxes[1].text, "'4O' は整数ではありません.");
  EXPECT_EQ(State().TimerSetting, 0.3);  // read before the start mark failed
  EXPECT_EQ(State().StartPosition, 0);
  EXPECT_FALSE(form().Timer1->Enabled());

  form().Edit1->SetText("40");
  form().BitBtn1->Click();
  EXPECT_EQ(tickToEnd(), 3);
  EXPECT_TRUE(pictureShows(false, experiment::PositionAtTick(40, 3)));
  EXPECT_EQ(errorBoxes.size(), 2u);
}

TEST_F(Faults, AFailedRestartDuringARunKeepsTheRunButChangesWhatItsEndWritesBack) {
  form().TrackBar1->SetPosition(40);
  spin(platform::btNext, 19);
  form().BitBtn1->Click();
  tick(5);
  form().Edit1->SetText("abc");
  form().BitBtn1->Click();
  ASSERT_EQ(errorTexts(), std::vector<std::string>{"'abc' は整数ではありません."});
  // The start had taken the remaining time before the start mark failed.
  EXPECT_EQ(State().TimerSetting, 1.5);
  EXPECT_EQ(State().StartPosition, 40);
  EXPECT_EQ(State().TickCount, 5);
  EXPECT_EQ(form().Label11->Caption(), ui::kReadyMessage);
  EXPECT_EQ(tickToEnd(), 15);
  EXPECT_EQ(State().TickCount, 20);
  EXPECT_EQ(form().Edit2->Text(), "1.5");
  EXPECT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
  EXPECT_TRUE(pictureShows(false, kFootFrom40));
  EXPECT_EQ(errorBoxes.size(), 1u);
}

TEST_F(Faults, TheSpinnerOnAnUnreadableFieldReportsEachPressThatRaisesAnEvent) {
  form().Edit2->SetText("abc");
  spin(platform::btNext);
  spin(platform::btPrev);
  spin(platform::btPrev);  // at the spinner's bottom: no event, no box
  EXPECT_EQ(errorTexts(), std::vector<std::string>(2, "'abc' は浮動小数点数ではありません."));
  EXPECT_EQ(form().Edit2->Text(), "abc");
  EXPECT_EQ(form().UpDown1->Position(), 0);
  form().Edit2->SetText("0.1");
  spin(platform::btNext);
  EXPECT_EQ(form().Edit2->Text(), "0.2");
  EXPECT_EQ(errorBoxes.size(), 2u);
}

// ---- every handler, failing after its last step or before its first -------

// What a handler leaves when it ran to its end, checked after the fault.
struct HandlerFault {
  const char* handler;
  // Replaces the bound event by one that runs the real handler around the
  // fault; returns the action that raises the event.
  std::function<std::function<void()>(ui::TForm1&, std::function<void()> fault, bool faultFirst)> inject;
  std::function<void(ui::TForm1&, bool handlerRan)> check;
};

template <class Event>
Event around(Event real, std::function<void()> fault, bool faultFirst) {
  return [real, fault, faultFirst](auto... args) {
    if (faultFirst) fault();
    real(args...);
    if (!faultFirst) fault();
  };
}

std::vector<HandlerFault> handlerFaults() {
  return {
      {"TrackBar1Change",
       [](ui::TForm1& f, auto fault, bool first) {
         f.TrackBar1->OnChange = around(f.TrackBar1->OnChange, fault, first);
         return std::function<void()>([&f] { f.TrackBar1->SetPosition(120); });
       },
       [](ui::TForm1& f, bool ran) {
         EXPECT_EQ(f.Edit1->Text(), ran ? "120" : "0");
         EXPECT_EQ(f.TrackBar1->Position(), 120);
       }},
      {"BitBtn1Click",
       [](ui::TForm1& f, auto fault, bool first) {
         f.BitBtn1->OnClick = around(f.BitBtn1->OnClick, fault, first);
         return std::function<void()>([&f] { f.BitBtn1->Click(); });
       },
       [](ui::TForm1& f, bool ran) {
         EXPECT_EQ(f.Timer1->Enabled(), ran);
         EXPECT_EQ(State().Positioning, !ran);
         EXPECT_EQ(f.Label11->Caption(), ran ? ui::kGoMessage : ui::kPlacingMessage);
       }},
      {"Timer1Timer",
       [](ui::TForm1& f, auto fault, bool first) {
         f.BitBtn1->Click();
         f.Timer1->OnTimer = around(f.FindMethod<void(TObject*)>("Timer1Timer"), fault, first);
         return std::function<void()>([&f] { f.Timer1->Tick(); });
       },
       [](ui::TForm1& f, bool ran) {
         EXPECT_EQ(State().TickCount, ran ? 1 : 0);
         EXPECT_EQ(f.Timer1->Enabled(), !ran);
       }},
      {"UpDown1Click",
       [](ui::TForm1& f, auto fault, bool first) {
         f.UpDown1->OnClick = around(f.UpDown1->OnClick, fault, first);
         return std::function<void()>([&f] { f.UpDown1->Press(platform::btNext); });
       },
       [](ui::TForm1& f, bool ran) {
         EXPECT_EQ(f.Edit2->Text(), ran ? "0.2" : "0.1");
         EXPECT_EQ(f.UpDown1->Position(), 1);
       }},
      {"N1Click",
       [](ui::TForm1& f, auto fault, bool first) {
         f.N1->OnClick = around(f.N1->OnClick, fault, first);
         return std::function<void()>([&f] { f.N1->Click(); });
       },
       [](ui::TForm1& f, bool ran) {
         EXPECT_EQ(f.N1->Checked(), ran);
         EXPECT_EQ(State().AlwaysShowScale, ran);
       }},
      {"Button1Click",
       [](ui::TForm1& f, auto fault, bool first) {
         f.Show();
         f.Button1->OnClick = around(f.Button1->OnClick, fault, first);
         return std::function<void()>([&f] { f.Button1->Click(); });
       },
       [](ui::TForm1& f, bool ran) { EXPECT_EQ(f.Visible(), !ran); }},
  };
}

enum class Box { none, error, lowLevel };

struct Fault {
  const char* name;
  std::function<void()> raise;
  Box box;
  const char* text = "";  // of the error box; the low-level box's is the platform's
};

const Fault kFaults[] = {
    {"Exception", [] { throw Exception("測定器が故障しました"); }, Box::error, "測定器が故障しました."},
    {"EAbort", [] { throw EAbort("中断"); }, Box::none},
    {"std::runtime_error", [] { throw std::runtime_error("bad wiring"); }, Box::lowLevel},
    {"int", [] { throw 42; }, Box::lowLevel},
};

// Exactly the box that the fault asks for, or none.
void expectBoxFor(const Fault& fault, const std::vector<platform::TErrorBoxRequest>& boxes) {
  if (fault.box == Box::none) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].lowLevel, fault.box == Box::lowLevel);
  if (fault.box == Box::lowLevel) {
    EXPECT_EQ(boxes[0].caption, platform::kLowLevelErrorCaption);
  } else {
    EXPECT_EQ(boxes[0].caption, "Velmora");
    EXPECT_EQ(boxes[0].text, fault.text);
  }
}

TEST_F(Faults, EveryHandlerReportsAFaultOnceAndKeepsWhatItHadDone) {
  for (const HandlerFault& h : handlerFaults()) {
    for (const Fault& fault : kFaults) {
      for (const bool first : {false, true}) {
        SCOPED_TRACE(std::string(h.handler) + ": " + fault.name + (first ? " before its first step" : " after its last"));
        fresh();
        const auto raiseEvent = h.inject(form(), fault.raise, first);
        raiseEvent();
        expectBoxFor(fault, errorBoxes);
        h.check(form(), !first);
      }
    }
  }
}

TEST_F(Faults, TheProgramGoesOnAfterEachKindOfFault) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    fresh();
    form().N1->OnClick = around(form().N1->OnClick, fault.raise, true);
    form().N1->Click();
    // Everything else still answers: place, set, run to the end.
    form().TrackBar1->SetPosition(40);
    spin(platform::btNext, 19);
    form().BitBtn1->Click();
    EXPECT_EQ(tickToEnd(), 20);
    EXPECT_EQ(form().Edit2->Text(), "2");
    EXPECT_TRUE(pictureShows(false, kFootFrom40));
    EXPECT_EQ(errorBoxes.size(), fault.box == Box::none ? 0u : 1u);
  }
}

// ---- FormCreate, while the window is being made ----------------------------

// The main window with its OnCreate bound to a handler that fails around the
// real FormCreate, as the layout binds the event.
class FormWithFailingCreate : public ui::TForm1 {
 public:
  static inline std::function<void()> fault;
  static inline bool faultFirst = false;

  explicit FormWithFailingCreate(platform::TComponent* owner) : TForm1(owner) {
    PublishMethod<void(TObject*)>("FailingFormCreate", around<platform::TNotifyEvent>(
                                                          [this](TObject* s) { FormCreate(s); }, fault, faultFirst));
    BindEvent("OnCreate", "FailingFormCreate", Methods());
  }
};

TEST_F(Faults, AFaultInFormCreateIsReportedAndTheWindowIsMadeAllTheSame) {
  for (const Fault& fault : kFaults) {
    for (const bool first : {false, true}) {
      SCOPED_TRACE(std::string(fault.name) + (first ? " before its first step" : " after its last"));
      fresh();
      velmora_test::DeleteMainForm();
      State() = {};

      FormWithFailingCreate::fault = fault.raise;
      FormWithFailingCreate::faultFirst = first;
      FormWithFailingCreate* made = nullptr;
      Application()->CreateForm(made);
      ui::Form1 = made;
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(Application()->MainForm(), made);
      expectBoxFor(fault, errorBoxes);
      EXPECT_EQ(State().Positioning, !first);
      EXPECT_EQ(form().Label11->Caption(), first ? "" : ui::kPlacingMessage);
      EXPECT_EQ(form().Image1->Picture() != nullptr, !first);

      // The window works: the first slider move draws the whole picture.
      form().TrackBar1->SetPosition(10);
      EXPECT_TRUE(pictureShows(true, 10));
    }
  }
}

// ---- the decimal separator changing at every tick --------------------------

// Which texts the time field still reads after a change of separator is the
// number texts' rule. Whatever it is, every tick either counts, stepping the
// field and moving the ball, or fails at its first step with one box naming
// the text it could not read and changes nothing; so the ticks that count
// make the run's whole length and put the ball where the law says.
TEST_F(Faults, ASeparatorThatFlipsAtEveryTickChangesNeitherLengthNorPositions) {
  struct Case {
    int start;
    int tenths;  // run time set with the spinner
    double last;
  };
  const Case cases[] = {{40, 20, kFootFrom40}, {160, 40, experiment::PositionAtTick(160, 40)}, {0, 5, -2.5000000000000004}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " cm, " + std::to_string(c.tenths) + " tenths");
    fresh();
    form().TrackBar1->SetPosition(c.start);
    spin(platform::btNext, c.tenths - 1);
    form().BitBtn1->Click();
    int ticks = 0;
    std::size_t failures = 0;
    std::string separator;
    while (form().Timer1->Enabled() && ticks < 4 * c.tenths) {
      separator = ticks % 2 ? "." : ",";
      platform::SetDecimalSeparator(separator);
      const std::string text = form().Edit2->Text();
      const int counted = State().TickCount;
      tick();
      ++ticks;
      if (errorBoxes.size() > failures) {
        ASSERT_EQ(errorBoxes.size(), ++failures) << "tick " << ticks << " on " << text;
        EXPECT_EQ(errorBoxes.back().text, "'" + text + "' は浮動小数点数ではありません.");
        ASSERT_EQ(State().TickCount, counted);
        ASSERT_EQ(form().Edit2->Text(), text);
        if (counted > 0) {
          ASSERT_TRUE(pictureShows(false, experiment::PositionAtTick(c.start, counted))) << "tick " << ticks;
        }
      } else {
        ASSERT_EQ(State().TickCount, counted + 1);
        ASSERT_TRUE(pictureShows(false, experiment::PositionAtTick(c.start, counted + 1))) << "tick " << ticks;
      }
    }
    EXPECT_FALSE(form().Timer1->Enabled());
    EXPECT_EQ(State().TickCount, c.tenths);
    EXPECT_TRUE(pictureShows(false, c.last));
    EXPECT_EQ(form().Edit2->Text(), velmora_test::Tenths(c.tenths, separator));
    EXPECT_EQ(form().Label11->Caption(), ui::kFinishedMessage);
  }
}

// ---- start-up ---------------------------------------------------------------

TEST_F(Faults, AMissingLayoutLeavesNoWindowBehind) {
  velmora_test::DeleteMainForm();
  const std::size_t owned = Application()->Components().size();
  platform::SetResourceHidden("TFORM1", true);
  try {
    Application()->CreateForm(ui::Form1);
    ADD_FAILURE() << "the window was made without its layout";
  } catch (const platform::EResNotFound& e) {
    EXPECT_EQ(e.Message(), "TForm1 リソースが見つかりません");
  }
  platform::SetResourceHidden("TFORM1", false);
  EXPECT_EQ(ui::Form1, nullptr);
  EXPECT_EQ(Application()->MainForm(), nullptr);
  EXPECT_EQ(Application()->Components().size(), owned);
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Faults, AFailedStartShowsOneBoxAndTheProgramEnds) {
  velmora_test::DeleteMainForm();
  struct Case {
    const char* name;
    std::function<void()> beforeCreate;
    const char* boxText;
  };
  const Case cases[] = {
      {"missing layout", [] { platform::SetResourceHidden("TFORM1", true); }, "TForm1 リソースが見つかりません."},
      {"foreign object", [] { throw 7; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errorBoxes.clear();
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    const int code = app::RunProgram(1, argv, app::ShellOptions{false, c.beforeCreate});
    platform::SetResourceHidden("TFORM1", false);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(ui::Form1, nullptr);
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0].text, c.boxText);
    EXPECT_EQ(errorBoxes[0].caption, "Velmora");
    EXPECT_FALSE(errorBoxes[0].lowLevel);
  }
}

}  // namespace
