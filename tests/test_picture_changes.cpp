// Which part of the picture a redraw changed: what the window sends to the
// screen again. Every pixel outside the rectangle must be unchanged, and a
// redraw that only moves the ball must not report the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "render/scene.h"

namespace {

using namespace platform;

constexpr int kWidth = 841;
constexpr int kHeight = 337;
constexpr TRect kWhole{0, 0, kWidth, kHeight};

struct Picture {
  TBitmap bitmap{kWidth, kHeight};
  TCanvas canvas{bitmap};
  TBitmap shown{kWidth, kHeight};  // the pixels at the previous take

  void redraw(bool scale, double position) {
    render::DrawScene(canvas, kWidth, kHeight, scale);
    render::DrawBall(canvas, position);
  }
  // Takes the changed rectangle and checks that no pixel outside it changed.
  TRect take(const std::string& step) {
    const TRect changed = canvas.TakeChangedRect();
    int outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool in = x >= changed.Left && x < changed.Right && y >= changed.Top && y < changed.Bottom;
        if (!in && bitmap.WordAt(x, y) != shown.WordAt(x, y)) ++outside;
      }
    EXPECT_EQ(outside, 0) << step << ": pixels changed outside the reported rectangle";
    shown = bitmap;
    return changed;
  }
};

TEST(PictureChanges, AMovedBallReportsTheOldAndTheNewBallOnly) {
  Picture p;
  p.redraw(false, 40);
  EXPECT_EQ(p.take("first picture"), kWhole);
  p.redraw(false, 40);
  EXPECT_TRUE(p.take("the same picture again").isEmpty());
  p.redraw(false, 39.9);
  EXPECT_EQ(p.take("the ball a step further"), render::BallBox(40).united(render::BallBox(39.9)));
  // Two redraws between takes: the first ball is gone as well.
  p.redraw(false, 30);
  p.redraw(false, 20);
  EXPECT_EQ(p.take("two steps at once"), render::BallBox(39.9).united(render::BallBox(20)));
}

TEST(PictureChanges, EveryKindOfChangeKeepsThePixelsOutsideItsRectangle) {
  Picture p;
  p.take("nothing drawn yet");
  struct Step {
    const char* name;
    void (*draw)(TCanvas&);
  };
  const std::vector<Step> steps = {
      {"scene with scale", [](TCanvas& c) { render::DrawScene(c, kWidth, kHeight, true); render::DrawBall(c, 200); }},
      {"scale hidden", [](TCanvas& c) { render::DrawScene(c, kWidth, kHeight, false); render::DrawBall(c, 200); }},
      {"scale shown, ball beyond the foot",
       [](TCanvas& c) { render::DrawScene(c, kWidth, kHeight, true); render::DrawBall(c, -10.000000000000002); }},
      {"half a redraw (the handler stopped after the scene)",
       [](TCanvas& c) { render::DrawScene(c, kWidth, kHeight, true); }},
      {"the ball drawn on top", [](TCanvas& c) { render::DrawBall(c, 100); }},
      {"a stroke that does not start over",
       [](TCanvas& c) {
         c.Pen.Color = clRed;
         c.MoveTo(-5, 330);
         c.LineTo(900, 10);
       }},
      {"a flood fill whose reach depends on the picture",
       [](TCanvas& c) {
         c.Brush.Color = clNavy;
         c.FloodFill(5, 5, clBlack, TFillStyle::fsBorder);
       }},
      {"a text in another colour",
       [](TCanvas& c) {
         c.Font.Color = clRed;
         c.TextOut(300, 20, "150");
       }},
      {"a fill of another colour over everything",
       [](TCanvas& c) {
         c.Brush.Color = clAqua;
         c.FillRect(kWhole);
       }},
      {"the scene again", [](TCanvas& c) { render::DrawScene(c, kWidth, kHeight, false); render::DrawBall(c, 0); }},
  };
  for (const Step& step : steps) {
    step.draw(p.canvas);
    p.take(step.name);
  }
}

TEST(PictureChanges, TogglingTheScaleReportsTheScaleAndTheBallButNotTheGround) {
  Picture p;
  p.redraw(true, 40);
  p.take("with scale");
  p.redraw(false, 40);
  const TRect changed = p.take("without scale");
  // From the first tick (10 cm, at x = 80) to the last label, "150" at (635, 157).
  EXPECT_LE(changed.Left, 80);
  EXPECT_GE(changed.Right, 650);
  EXPECT_GT(changed.Top, 0);  // the white sky above the top tick stays
  EXPECT_LT(changed.width() * changed.height(), kWidth * kHeight);
}

}  // namespace
