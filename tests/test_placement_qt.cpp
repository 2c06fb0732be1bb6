// Placing the ball with the real slider: its keys, a click on the track, a drag.
#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include "experiment/state.h"
#include "render/scene.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"
#include "platform/qt/handle.h"

namespace {

using experiment::State;
using platform::TRect;
using velmora_test::FormTest;
using velmora_test::SliderPart;

using Placement = FormTest;

QSlider* slider(const ui::TForm1& form) { return static_cast<QSlider*>(platform::WidgetOf(form.TrackBar1)); }

QRect thumb(QSlider* s) { return SliderPart(s, QStyle::SC_SliderHandle); }

struct KeyStep {
  Qt::Key key;
  const char* name;
  int position;  // where the thumb stands afterwards
};

TEST_F(Placement, EveryKeyRaisesOnChangeTwiceWithTheNewPositionAndRedraws) {
  showAndActivate();
  ASSERT_EQ(QApplication::focusWidget(), platform::WidgetOf(form().TrackBar1));
  spin(platform::btNext, 4);  // the time field must not follow the slider
  ASSERT_EQ(form().Edit2->Text(), "0.5");
  // Up and Page Up count up, Down and Page Down down, as Qt's sliders do.
  const KeyStep steps[] = {
      {Qt::Key_Right, "Right", 1},      {Qt::Key_Up, "Up", 2},         {Qt::Key_PageUp, "PageUp", 4},
      {Qt::Key_PageDown, "PageDown", 2}, {Qt::Key_Down, "Down", 1},     {Qt::Key_Left, "Left", 0},
      {Qt::Key_Left, "Left at 0", 0},   {Qt::Key_PageDown, "PageDown at 0", 0}, {Qt::Key_End, "End", 200},
      {Qt::Key_Right, "Right at 200", 200}, {Qt::Key_PageUp, "PageUp at 200", 200}, {Qt::Key_Left, "Left", 199},
      {Qt::Key_Home, "Home", 0},
  };
  for (const KeyStep& step : steps) {
    SCOPED_TRACE(step.name);
    changes.clear();
    State().Positioning = false;
    key(step.key);
    EXPECT_GE(changes.size(), 2u);
    for (int position : changes) EXPECT_EQ(position, step.position);
    EXPECT_EQ(form().TrackBar1->Position(), step.position);
    EXPECT_EQ(form().Edit1->Text(), std::to_string(step.position));
    EXPECT_TRUE(State().Positioning);
    EXPECT_TRUE(pictureShows(true, step.position));
    EXPECT_EQ(form().Edit2->Text(), "0.5");
  }
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Placement, AMouseReleaseWhereTheThumbWasStillRedrawsWithTheScale) {
  showAndActivate();
  form().TrackBar1->SetPosition(40);
  // A finished run hides the scale.
  click(platform::WidgetOf(form().BitBtn1));
  ASSERT_EQ(tickToEnd(), 1);
  ASSERT_TRUE(pictureShows(false, 39.9));
  ASSERT_FALSE(State().Positioning);

  changes.clear();
  QSlider* s = slider(form());
  click(s, thumb(s).center());
  EXPECT_GE(changes.size(), 1u);
  for (int position : changes) EXPECT_EQ(position, 40);
  EXPECT_EQ(form().TrackBar1->Position(), 40);
  EXPECT_TRUE(State().Positioning);
  EXPECT_TRUE(pictureShows(true, 40));
  EXPECT_EQ(form().Edit2->Text(), "0.1");
}

TEST_F(Placement, AClickBesideTheThumbPagesByTwo) {
  showAndActivate();
  QSlider* s = slider(form());
  const QRect handle = thumb(s);
  click(s, QPoint(handle.right() + 100, handle.center().y()));
  EXPECT_EQ(form().TrackBar1->Position(), 2);
  EXPECT_GE(changes.size(), 2u);
  EXPECT_EQ(changes.back(), 2);
  EXPECT_EQ(form().Edit1->Text(), "2");
  EXPECT_TRUE(pictureShows(true, 2));
}

TEST_F(Placement, DraggingPastEitherEndStopsAtTheEnd) {
  showAndActivate();
  QSlider* s = slider(form());
  QPoint grip = thumb(s).center();
  QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseMove(s, QPoint(s->width() / 2, grip.y()));
  const int middle = form().TrackBar1->Position();
  EXPECT_GT(middle, 50);
  EXPECT_LT(middle, 150);
  EXPECT_EQ(form().Edit1->Text(), std::to_string(middle));
  QTest::mouseMove(s, QPoint(s->width() + 300, grip.y()));
  QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() + 300, grip.y()));
  EXPECT_EQ(form().TrackBar1->Position(), 200);
  EXPECT_EQ(changes.back(), 200);
  EXPECT_TRUE(pictureShows(true, 200));

  grip = thumb(s).center();
  QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseMove(s, QPoint(-300, grip.y()));
  QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(-300, grip.y()));
  EXPECT_EQ(form().TrackBar1->Position(), 0);
  EXPECT_EQ(changes.back(), 0);
  EXPECT_EQ(form().Edit1->Text(), "0");
  EXPECT_TRUE(pictureShows(true, 0));
}

}  // namespace
