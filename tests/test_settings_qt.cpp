// The settings controls under the real mouse: the spinner's halves, a held arrow, the menu.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "experiment/state.h"
#include "platform/error_box.h"
#include "tests/support/form_fixture.h"
#include "platform/qt/handle.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::btNext;
using platform::btPrev;
using velmora_test::FormTest;

using Settings = FormTest;

using velmora_test::Tenths;

TEST_F(Settings, ARealPressOnEitherHalfOfTheSpinnerStepsItsWay) {
  showAndActivate();
  QWidget* arrows = platform::WidgetOf(form().UpDown1);
  const QPoint upper(arrows->width() / 2, arrows->height() / 4);
  const QPoint lower(arrows->width() / 2, arrows->height() * 3 / 4);
  click(arrows, upper);
  EXPECT_EQ(form().Edit2->Text(), "0.2");
  click(arrows, upper);
  EXPECT_EQ(form().Edit2->Text(), "0.3");
  click(arrows, lower);
  EXPECT_EQ(form().Edit2->Text(), "0.2");
  EXPECT_EQ(spinnerClicks, (std::vector<platform::TUDBtnType>{btNext, btNext, btPrev}));
  EXPECT_EQ(QApplication::focusWidget(), platform::WidgetOf(form().TrackBar1)) << "the spinner takes no focus";
}

TEST_F(Settings, HoldingAnArrowRepeatsTheStepOneAtATime) {
  showAndActivate();
  QWidget* arrows = platform::WidgetOf(form().UpDown1);
  const QPoint upper(arrows->width() / 2, arrows->height() / 4);
  QTest::mousePress(arrows, Qt::LeftButton, Qt::NoModifier, upper);
  QTest::qWait(900);
  QTest::mouseRelease(arrows, Qt::LeftButton, Qt::NoModifier, upper);
  const std::size_t held = spinnerClicks.size();
  EXPECT_GT(held, 1u);
  EXPECT_EQ(spinnerClicks, std::vector<platform::TUDBtnType>(held, btNext));
  EXPECT_EQ(form().UpDown1->Position(), static_cast<int>(held));
  EXPECT_EQ(form().Edit2->Text(), Tenths(static_cast<int>(held) + 1));
  QTest::qWait(300);
  EXPECT_EQ(spinnerClicks.size(), held) << "repeats after the release";
}

TEST_F(Settings, TheMenuItemsMarkChangesOnlyThroughItsHandler) {
  showAndActivate();
  EXPECT_FALSE(form().N1->Checked());
  form().N1->Click();
  EXPECT_TRUE(form().N1->Checked());
  EXPECT_TRUE(State().AlwaysShowScale);
  form().N1->Click();
  EXPECT_FALSE(form().N1->Checked());
  EXPECT_FALSE(State().AlwaysShowScale);

  // Opening the menu and leaving it changes nothing; choosing the item
  // runs the handler once, which sets the mark once.
  ASSERT_TRUE(withContextMenu(platform::WidgetOf(form().Image1)));
  EXPECT_FALSE(form().N1->Checked());
  ASSERT_TRUE(withContextMenu(platform::WidgetOf(form().Image1), [](QMenu& menu) { choose(menu, 0); }));
  EXPECT_TRUE(form().N1->Checked());
  EXPECT_TRUE(State().AlwaysShowScale);
  ASSERT_TRUE(withContextMenu(platform::WidgetOf(form().Image1), [](QMenu& menu) { choose(menu, 0); }));
  EXPECT_FALSE(form().N1->Checked());
  EXPECT_FALSE(State().AlwaysShowScale);
}

// The default handler cancels a held mouse button when it shows an error:
// a held arrow whose step fails opens one box, not one for every repeat.
TEST_F(Settings, AnErrorBoxStopsTheRepeatOfAHeldArrow) {
  showAndActivate();
  platform::Application()->SetErrorBoxPresenter([this](const platform::TErrorBoxRequest& request) {
    errorBoxes.push_back(request);
    // The real modal box with its own loop, closed after a while.
    QTimer::singleShot(700, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    platform::ShowErrorBox(request, &form());
  });
  form().Edit2->SetText("abc");
  QWidget* arrows = platform::WidgetOf(form().UpDown1);
  const QPoint upper(arrows->width() / 2, arrows->height() / 4);
  QTest::mousePress(arrows, Qt::LeftButton, Qt::NoModifier, upper);
  QTest::qWait(1200);
  QTest::mouseRelease(arrows, Qt::LeftButton, Qt::NoModifier, upper);
  EXPECT_EQ(errorBoxes.size(), 1u);
  EXPECT_EQ(spinnerClicks.size(), 1u);
}

}  // namespace
