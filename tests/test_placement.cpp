// Placing the ball: the first picture, and the ball at the top of the slope.

#include <vector>

#include "experiment/state.h"
#include "platform/accessible.h"
#include "render/scene.h"
#include "tests/support/lesson_fixture.h"
#include "ui/messages.h"

namespace {

using experiment::State;
using platform::TRect;
using velmora_test::LessonTest;

using Placement = LessonTest;

// The inside of the ball is red; its one-pixel outline lies on the box's
// edges, so the red pixels fill the box less one pixel on every side.
TRect redInside(TRect box) { return {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}; }

// What is said unasked as the window opens: the task, read line by line as
// the panel sets it out ("【課題】" above the two sentences, which are out of
// that order in the layout), then the placing instruction.
TEST_F(Placement, TheWindowOpensWithTheTaskAndThePlacingInstructionToBeHeard) {
  const std::vector<platform::TOpeningWords> words = platform::HeardAtOpen(form());
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].control, form().Panel5);
  EXPECT_EQ(words[0].text,
            "【課題】 カーテンレールを斜めにセットした斜面にビー玉を転がす。160cmの地点から転がしたところ、４秒で下まで達した。"
            " では、この斜面で２秒で下まで転がる地点を探しなさい。");
  EXPECT_EQ(words[1].control, form().Label11);
  EXPECT_EQ(words[1].text, ui::kPlacingMessage);
}

TEST_F(Placement, TheFirstPictureShowsTheScaleAndTheBallAtTheFoot) {
  EXPECT_EQ(form().Edit1->Text(), "0");
  EXPECT_EQ(form().Edit2->Text(), "0.1");
  EXPECT_EQ(form().Label11->Caption(), ui::kPlacingMessage);
  EXPECT_TRUE(State().Positioning);
  EXPECT_FALSE(State().AlwaysShowScale);
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_FALSE(form().N1->Checked());
  EXPECT_TRUE(pictureShows(true, 0.0));
  EXPECT_EQ(render::BallBox(0.0), (TRect{30, 285, 45, 300}));
  EXPECT_EQ(redBounds(), redInside(render::BallBox(0.0)));
  // The scale: a short tick below the slope at 10 cm, and the long one at 50.
  EXPECT_EQ(picture().Pixel(80, 292), platform::clBlack);
  EXPECT_EQ(picture().Pixel(241, 256), platform::clBlack);
  EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(Placement, TheBallAtTheTopIsClippedAtThePicturesRightEdge) {
  form().TrackBar1->SetPosition(200);
  EXPECT_EQ(form().Edit1->Text(), "200");
  const TRect box = render::BallBox(200);
  EXPECT_EQ(box, (TRect{830, 85, 845, 100}));
  EXPECT_TRUE(pictureShows(true, 200));
  const TRect red = redBounds();
  EXPECT_EQ(red.Left, box.Left + 1);
  EXPECT_EQ(red.Right, 841);  // the picture's width; the rest is clipped
}

}  // namespace
