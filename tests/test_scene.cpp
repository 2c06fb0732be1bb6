// The slope scene and the ball, on the real picture size of 841 x 337.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "render/scene.h"

namespace {

using namespace platform;

constexpr int kWidth = 841;
constexpr int kHeight = 337;

struct Picture {
  TBitmap bitmap{kWidth, kHeight};
  TCanvas canvas{bitmap};  // on this bitmap: a picture is made in place, never copied

  Picture() = default;
  explicit Picture(bool showScale) { render::DrawScene(canvas, kWidth, kHeight, showScale); }
};

// A fresh picture with the scene drawn once.
Picture scene(bool showScale) { return Picture(showScale); }

bool samePixels(const TBitmap& a, const TBitmap& b) { return a.SamePixels(b); }

// ---- ball box --------------------------------------------------------------

struct BoxCase {
  double x;
  TRect box;
};

TEST(BallBox, EdgesInExtendedPrecisionTruncatedTowardZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const BoxCase cases[] = {
      {0, {30, 285, 45, 300}},
      {40, {190, 245, 205, 260}},
      {160, {670, 125, 685, 140}},
      {200, {830, 85, 845, 100}},
      {39.9, {189, 245, 204, 260}},
      {0.1, {30, 284, 45, 299}},
      {-0.1, {29, 285, 44, 300}},
      {-0.000000000000004, {29, 285, 44, 300}},
      // Double precision would round 4x + 40 up to 30 here: (20, 287, 35, 302).
      {std::nextafter(-2.5, -inf), {19, 287, 34, 302}},
      {-7.6, {0, 292, 14, 307}},
      {-10, {-10, 295, 5, 310}},
      {std::nextafter(-10.0, -inf), {-10, 295, 4, 310}},
      {-11.25, {-15, 296, 0, 311}},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(render::BallBox(c.x), c.box) << "x = " << testing::PrintToString(c.x) << " gives ("
                                           << render::BallBox(c.x).Left << ", " << render::BallBox(c.x).Top
                                           << ", " << render::BallBox(c.x).Right << ", "
                                           << render::BallBox(c.x).Bottom << ")";
  }
}

TEST(BallBox, FarPositionsAndNaNGiveBoxesOffThePicture) {
  for (double x : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    const TRect box = render::BallBox(x);
    const bool off = box.isEmpty() || box.Right <= 0 || box.Bottom <= 0 || box.Left >= kWidth || box.Top >= kHeight;
    EXPECT_TRUE(off) << x;
  }
}

TEST(PlaceOfBall, TheFootHoldsTheBallsOnTheGroundLineThatStillCoverItsColumn) {
  using render::BallPlace;
  const struct {
    double x;
    BallPlace place;
  } cases[] = {
      {200.0, BallPlace::OnSlope},
      {0.1, BallPlace::OnSlope},             // one row higher than at 0
      {0.0, BallPlace::AtFoot},
      {-4.440892098500626e-15, BallPlace::AtFoot},  // one pixel left of the ball at 0
      {-0.1, BallPlace::AtFoot},             // the same box
      {-0.99, BallPlace::AtFoot},            // its right column is the foot's
      {-1.0, BallPlace::PastFoot},           // its lowest row in the ground line's
      {-2.5000000000000004, BallPlace::PastFoot},
      {-11.25, BallPlace::PastFoot},         // out of the picture
      {-1e300, BallPlace::PastFoot},
  };
  for (const auto& c : cases) EXPECT_EQ(render::PlaceOfBall(c.x), c.place) << testing::PrintToString(c.x);
}

TEST(SlopeToCanvas, MapsTheFootTheTopAndTheMarks) {
  const std::pair<platform::Extended, render::SlopePoint> cases[] = {
      {0, {40, 300}}, {200, {840, 100}}, {50, {240, 250}}, {-2.5, {30, 302.5}}};
  for (auto [x, point] : cases) {
    EXPECT_EQ(render::SlopeToCanvas(x).x, point.x) << x.ToDouble();
    EXPECT_EQ(render::SlopeToCanvas(x).y, point.y) << x.ToDouble();
  }
}

// ---- scene without scale ---------------------------------------------------

TEST(Scene, WhiteGroundAndAquaTriangleInItsBlackOutline) {
  const Picture p = scene(false);
  const TBitmap& b = p.bitmap;
  for (int x = 40; x <= 840; ++x) EXPECT_EQ(b.Pixel(x, 300), clBlack) << "ground at " << x;
  for (int y = 100; y <= 300; ++y) EXPECT_EQ(b.Pixel(840, y), clBlack) << "upright at " << y;
  // Column by column: white above the slope line, then the line's black run
  // within half a pixel of the exact line, aqua down to the ground, white
  // below it. Nothing else anywhere.
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const TColor c = b.Pixel(x, y);
      const double line = 300 - (x - 40) / 4.0;
      TColor want = clWhite;
      if (x >= 40 && x < 840 && y < 300) {
        want = y < line ? clWhite : clAqua;
        // The slanted line's own pixel lies within half a pixel of it.
        if (std::abs(y - line) <= 0.5 && c == clBlack) want = clBlack;
      }
      if (x >= 40 && x <= 840 && y == 300) want = clBlack;
      if (x == 840 && y >= 100 && y <= 300) want = clBlack;
      ASSERT_EQ(c, want) << "at " << x << "," << y;
    }
    if (x >= 40 && x < 840) {
      // One pixel of the slope per column (on the ground where it nears it).
      int black = 0;
      for (int y = 0; y < 300; ++y) black += b.Pixel(x, y) == clBlack;
      if (300 - (x - 40) / 4.0 < 299.5) {
        ASSERT_EQ(black, 1) << "slope line in column " << x;
      } else {
        ASSERT_LE(black, 1) << "slope line in column " << x;
      }
    }
  }
  // The three corners.
  EXPECT_EQ(b.Pixel(40, 300), clBlack);
  EXPECT_EQ(b.Pixel(840, 300), clBlack);
  EXPECT_EQ(b.Pixel(840, 100), clBlack);
  // The white fill reaches the picture's last row and column.
  EXPECT_EQ(b.Pixel(kWidth - 1, kHeight - 1), clWhite);
}

TEST(Scene, ReplacesEverythingThatWasOnThePicture) {
  const Picture clean = scene(false);
  Picture p;
  p.canvas.Brush.Color = clNavy;
  p.canvas.FillRect({0, 0, kWidth, kHeight});
  render::DrawScene(p.canvas, kWidth, kHeight, true);
  render::DrawBall(p.canvas, 40);
  render::DrawScene(p.canvas, kWidth, kHeight, false);
  EXPECT_TRUE(samePixels(p.bitmap, clean.bitmap));
}

TEST(Scene, ASmallerPictureIsTheSameSceneClipped) {
  const int w = 500, h = 320;
  const Picture full = scene(true);
  TBitmap small(w, h);
  TCanvas canvas(small);
  render::DrawScene(canvas, w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(small.Pixel(x, y), full.bitmap.Pixel(x, y)) << x << "," << y;
}

// ---- scale -----------------------------------------------------------------

// The label cells as TextOut fills them in the scene's label font.
TRect labelCell(int x, int y, const std::string& text) {
  TBitmap one(1, 1);
  TCanvas canvas(one);
  canvas.Font.Size = 10;
  return TRect{x, y, x + canvas.TextWidth(text), y + canvas.TextHeight(text)};
}

bool inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

struct Label {
  int mark;  // cm
  const char* text;
  TRect cell;
};

std::vector<Label> labels() {
  return {{50, "50", labelCell(235, 257, "50")},
          {100, "100", labelCell(435, 207, "100")},
          {150, "150", labelCell(635, 157, "150")}};
}

TEST(Scale, ShortTicksRunThreePixelsStraightDown) {
  const Picture off = scene(false), on = scene(true);
  int ticks = 0;
  for (int i = 40; i < 800; i += 40) {
    const int x = i + 40, top = 300 - i / 4;
    for (int y = top; y < top + 3; ++y) EXPECT_EQ(on.bitmap.Pixel(x, y), clBlack) << x << "," << y;
    EXPECT_EQ(off.bitmap.Pixel(x, top + 1), clAqua) << x;
    if (i % 200 != 0) {
      EXPECT_EQ(on.bitmap.Pixel(x, top + 3), clAqua) << "end point excluded at " << x;
      EXPECT_EQ(on.bitmap.Pixel(x - 1, top + 2), clAqua) << x;
      EXPECT_EQ(on.bitmap.Pixel(x + 1, top + 2), clAqua) << x;
    }
    ++ticks;
  }
  EXPECT_EQ(ticks, 19);
  // Position 0 gets no tick.
  EXPECT_EQ(on.bitmap.Pixel(40, 301), clWhite);
}

TEST(Scale, LongTicksDriftRightAndShowDownToTheirLabel) {
  const Picture on = scene(true);
  for (const Label& label : labels()) {
    SCOPED_TRACE(label.text);
    const int x0 = 4 * label.mark + 40, y0 = 300 - label.mark;
    ASSERT_EQ(label.cell.Top, y0 + 7);
    ASSERT_LE(label.cell.Left, x0);
    ASSERT_GE(label.cell.Right, x0 + 3);
    ASSERT_GE(label.cell.Bottom, y0 + 15);
    int previous = x0;
    // Below its first row, which the slope line shares, one black pixel per
    // row among the three columns, never moving left.
    for (int y = y0 + 1; y < label.cell.Top; ++y) {
      int at = -1, count = 0;
      for (int x = x0; x <= x0 + 2; ++x) {
        if (on.bitmap.Pixel(x, y) != clBlack) continue;
        at = x;
        ++count;
      }
      ASSERT_EQ(count, 1) << "row " << y;
      EXPECT_GE(at, previous);
      previous = at;
    }
    EXPECT_EQ(on.bitmap.Pixel(x0, y0), clBlack);
    EXPECT_GT(previous, x0);  // drifted right before the label hides it
    // Below the top of the label the tick is gone: the cell covers it.
    for (int y = label.cell.Top; y <= y0 + 16; ++y)
      for (int x = x0; x <= x0 + 2; ++x) EXPECT_NE(on.bitmap.Pixel(x, y), clBlack) << x << "," << y;
  }
}

TEST(Scale, LabelsAreNavyDigitsOnAquaCells) {
  const Picture on = scene(true);
  for (const Label& label : labels()) {
    SCOPED_TRACE(label.text);
    int navy = 0;
    for (int y = label.cell.Top; y < label.cell.Bottom; ++y) {
      for (int x = label.cell.Left; x < label.cell.Right; ++x) {
        const TColor c = on.bitmap.Pixel(x, y);
        ASSERT_TRUE(c == clAqua || c == clNavy) << x << "," << y;
        navy += c == clNavy;
      }
    }
    EXPECT_GT(navy, 8 * static_cast<int>(std::string(label.text).size()));
  }
}

TEST(Scale, OnlyTicksAndLabelsDifferFromTheSceneWithoutScale) {
  const Picture off = scene(false), on = scene(true);
  const std::vector<Label> cells = labels();
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const TColor a = off.bitmap.Pixel(x, y), b = on.bitmap.Pixel(x, y);
      if (a == b) continue;
      ++changed;
      bool allowed = false;
      for (const Label& l : cells) allowed |= inside(l.cell, x, y) && b == clNavy;
      for (int i = 40; i < 800; i += 40) {
        const int tx = i + 40, ty = 300 - i / 4;
        const int depth = i % 200 == 0 ? 15 : 3;
        allowed |= x >= tx && x <= tx + 2 && y >= ty && y < ty + depth && b == clBlack;
      }
      ASSERT_TRUE(allowed) << "unexpected change at " << x << "," << y;
    }
  }
  EXPECT_GT(changed, 19 * 2 + 3 * 6);
  // Without the scale, nothing navy anywhere.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_NE(off.bitmap.Pixel(x, y), clNavy) << x << "," << y;
}

// ---- ball ------------------------------------------------------------------

TEST(Ball, RedDiscOutlinedInBlackWithinItsBoxOnly) {
  for (double x : {0.0, 40.0, 160.0, 200.0, -7.6, -10.0}) {
    SCOPED_TRACE(testing::Message() << "x = " << x);
    const Picture plain = scene(true);
    Picture p = scene(true);
    render::DrawBall(p.canvas, x);
    const TRect box = render::BallBox(x);
    int red = 0;
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < kHeight; ++y) {
      for (int px = 0; px < kWidth; ++px) {
        const TColor c = p.bitmap.Pixel(px, y);
        if (!inside(box, px, y)) {
          ASSERT_EQ(c, plain.bitmap.Pixel(px, y)) << px << "," << y;
          continue;
        }
        if (c == clRed) {
          ++red;
          // Red only inside a black ring: never next to the background.
          for (auto [nx, ny] : {std::pair{px - 1, y}, {px + 1, y}, {px, y - 1}, {px, y + 1}}) {
            const TColor n = p.bitmap.PixelOr(nx, ny, clBlack);  // the picture's edge closes the ring
            ASSERT_TRUE(n == clRed || n == clBlack) << nx << "," << ny;
          }
        }
        const bool ball = c == clRed || (c == clBlack && plain.bitmap.Pixel(px, y) != clBlack);
        if (ball) {
          left |= px == box.Left;
          right |= px == box.Right - 1;
          top |= y == box.Top;
          bottom |= y == box.Bottom - 1;
        }
      }
    }
    EXPECT_GT(red, 0);
    // The disc reaches the sides of its box that lie inside the picture.
    const int middle = (box.Left + box.Right - 1) / 2;
    if (middle >= 0 && middle < kWidth) {
      EXPECT_TRUE(top);
      EXPECT_TRUE(bottom);
    }
    if (box.Left >= 0) {
      EXPECT_TRUE(left);
    }
    if (box.Right <= kWidth) {
      EXPECT_TRUE(right);
    }
  }
}

TEST(Ball, AtTheFootItSitsJustAboveTheGround) {
  Picture p = scene(false);
  render::DrawBall(p.canvas, 0);
  EXPECT_EQ(p.bitmap.Pixel(37, 299), clBlack);  // lowest row of the ball
  EXPECT_EQ(p.bitmap.Pixel(37, 285), clBlack);  // its top row
  EXPECT_EQ(p.bitmap.Pixel(37, 292), clRed);
  EXPECT_EQ(p.bitmap.Pixel(37, 284), clWhite);
  for (int x = 40; x <= 840; ++x) EXPECT_EQ(p.bitmap.Pixel(x, 300), clBlack);
}

TEST(Ball, LeftOfMinus11_25NothingIsVisible) {
  const Picture plain = scene(false);
  for (double x : {-11.25, -12.0, -100.0, -1e9}) {
    Picture p = scene(false);
    render::DrawBall(p.canvas, x);
    EXPECT_TRUE(samePixels(p.bitmap, plain.bitmap)) << x;
  }
}

TEST(Ball, ANewSceneLeavesNoTraceOfTheOldBall) {
  Picture p;
  render::DrawScene(p.canvas, kWidth, kHeight, true);
  render::DrawBall(p.canvas, 160);
  render::DrawScene(p.canvas, kWidth, kHeight, true);
  render::DrawBall(p.canvas, 40);

  Picture fresh = scene(true);
  render::DrawBall(fresh.canvas, 40);
  EXPECT_TRUE(samePixels(p.bitmap, fresh.bitmap));
}

}  // namespace
