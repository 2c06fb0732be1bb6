// The real error box over the real window: modal, captioned, the critical
// icon and one OK button, a running experiment ticking on under it (and a
// failed tick waiting under its own box), and the focus back where it was
// once the pupil closes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "experiment/state.h"
#include "platform/application.h"
#include "platform/exceptions.h"
#include "tests/support/form_fixture.h"
#include "platform/qt/handle.h"

namespace {

// What the box looked like while it was open.
struct SeenBox {
  bool found = false;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  int buttonCount = 0;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* owner = nullptr;
  std::string timeFieldAtClose;
};

class ErrorBox : public velmora_test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    platform::Application()->SetErrorBoxPresenter(nullptr);  // the real box
    showAndActivate();
  }

  // Polls for the modal box; once it is there, records it and presses OK as
  // soon as closeWhen() holds (or after a few seconds, so a fault cannot hang
  // the test).
  void watchForTheBox(std::function<bool()> closeWhen) {
    auto* poll = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(10000);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, closeWhen, deadline] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        if (deadline->hasExpired()) poll->deleteLater();
        return;
      }
      if (!seen.found) {
        seen.found = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        seen.modality = box->windowModality();
        seen.owner = box->parentWidget();
      }
      if (!closeWhen() && !deadline->hasExpired()) return;
      seen.timeFieldAtClose = form().Edit2->Text();
      poll->deleteLater();
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
      else box->reject();
    });
    poll->start(20);
  }

  SeenBox seen;
};

TEST_F(ErrorBox, IsModalOverTheWindowWithTheTitleTheCriticalIconAndOneOkButton) {
  watchForTheBox([] { return true; });
  platform::Dispatch([] { throw platform::Exception("タイマーを取得できません"); });

  ASSERT_TRUE(seen.found) << "no modal box opened";
  EXPECT_EQ(seen.caption, QString::fromUtf8("Velmora"));
  EXPECT_EQ(seen.text, QString::fromUtf8("タイマーを取得できません."));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.buttonCount, 1);
  EXPECT_EQ(seen.modality, Qt::ApplicationModal);
  EXPECT_EQ(seen.owner, window());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ErrorBox, AThrownObjectOfAnotherKindOpensTheLowLevelBox) {
  watchForTheBox([] { return true; });
  platform::Dispatch([] { throw 3; });

  ASSERT_TRUE(seen.found) << "no modal box opened";
  EXPECT_EQ(seen.caption, QString::fromUtf8("アプリケーション エラー"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttonCount, 1);
}

TEST_F(ErrorBox, ARunningExperimentTicksOnUnderTheBoxAndTheFocusComesBack) {
  letTheTimerTick();
  spin(platform::TUDBtnType::btNext, 19);
  ASSERT_EQ(form().Edit2->Text(), "2");
  form().BitBtn1->Click();
  ASSERT_TRUE(form().Timer1->Enabled());
  QWidget* field = platform::WidgetOf(form().Edit1);
  field->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), field);

  // Close the box once three ticks have counted the field down under it.
  watchForTheBox([this] { return form().Edit2->Text() == "1.7"; });
  platform::Dispatch([] { throw platform::EConvertError("'x' は整数ではありません"); });

  ASSERT_TRUE(seen.found) << "no modal box opened";
  EXPECT_EQ(seen.timeFieldAtClose, "1.7");
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(window()->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000))
      << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
      << ", active window " << QApplication::activeWindow();
}

// The toolkit does not re-enter a timer whose handler is still running: while
// the box of a failed tick is open, the run waits, and once it is closed the
// next tick comes and the run goes on.
TEST_F(ErrorBox, AFailedTickWaitsWhileItsOwnBoxIsOpenAndTheRunGoesOnAfterIt) {
  letTheTimerTick();
  spin(platform::TUDBtnType::btNext, 19);
  form().BitBtn1->Click();
  ASSERT_TRUE(form().Timer1->Enabled());
  // The next tick reads a text that is no number and fails at its first step.
  form().Edit2->SetText("abc");

  QElapsedTimer open;
  int mostBoxes = 0, ticksWhileOpen = -1;
  watchForTheBox([&] {
    if (!open.isValid()) {
      open.start();
      ticksWhileOpen = experiment::State().TickCount;
    }
    const auto widgets = QApplication::topLevelWidgets();
    mostBoxes = std::max(mostBoxes, static_cast<int>(std::count_if(widgets.begin(), widgets.end(), [](QWidget* w) {
                                      return qobject_cast<QMessageBox*>(w) && w->isVisible();
                                    })));
    if (open.elapsed() < 600) return false;  // six periods of the timer
    EXPECT_EQ(experiment::State().TickCount, ticksWhileOpen) << "the run went on under its failed tick's box";
    form().Edit2->SetText("1");  // readable again
    return true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.found && !QApplication::activeModalWidget(); }, 10000));

  EXPECT_EQ(mostBoxes, 1) << "another tick opened a box over the first";
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return form().Edit2->Text() == "0.8"; }, 2000))
      << "the run did not go on after the box; the field reads " << form().Edit2->Text();
}

}  // namespace
