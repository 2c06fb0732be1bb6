// The canvas paints a redraw only where it differs from the picture before.
// Whatever came before, the pixels a reader finds must be the ones that the
// same operations give on a fresh bitmap: these tests draw sequences of
// pictures on one canvas and compare each, pixel for pixel, with the same
// picture painted from scratch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/glyph_source.h"
#include "render/scene.h"

namespace {

using namespace platform;

constexpr int kWidth = 841;
constexpr int kHeight = 337;

// Glyphs of solid blocks with a pixel beyond the cells, so that the labels
// have cells and glyph pixels of both colours without a toolkit.
TGlyphCoverage blockGlyphs(const TGlyphFont& font, const std::string& text) {
  const int n = static_cast<int>(text.size()), margin = 2, h = font.pixelSize;
  TGlyphCoverage drawn{5 * n, h, margin, 5 * n + 2 * margin, h + 2 * margin, {}};
  drawn.coverage.assign(static_cast<std::size_t>(drawn.maskWidth * drawn.maskHeight), 0);
  for (int i = 0; i < n; ++i)
    for (int y = 2; y < h - 2; ++y)
      for (int x = 1; x < 4; ++x) drawn.coverage[static_cast<std::size_t>((y + margin) * drawn.maskWidth + 5 * i + x + margin)] = 255;
  drawn.coverage[0] = 255;  // above and left of the first cell
  return drawn;
}

class CanvasReplay : public ::testing::Test {
 protected:
  void SetUp() override { SetGlyphSource(blockGlyphs); }
  void TearDown() override { SetGlyphSource(nullptr); }
};

// A picture as the lesson draws it, and variations the lesson never draws:
// a slope of another height (a difference before the flood fill), a flood
// fill after the ball (a fill after the difference), a fill of part of the
// picture only.
struct Frame {
  const char* name;
  bool scale = false;
  double ball = 40;
  int apex = 100;
  bool recolourBall = false;
  bool partFill = false;
};

void draw(TCanvas& c, const Frame& f) {
  if (f.apex == 100) {
    render::DrawScene(c, kWidth, kHeight, f.scale);
  } else {
    c.Brush.Color = clWhite;
    c.FillRect(TRect{0, 0, kWidth, kHeight});
    c.Pen.Color = clBlack;
    c.MoveTo(40, 300);
    c.LineTo(840, 300);
    c.LineTo(840, f.apex);
    c.LineTo(40, 300);
    c.Brush.Color = clAqua;
    c.FloodFill(140, 295, clBlack, TFillStyle::fsBorder);
  }
  render::DrawBall(c, f.ball);
  if (f.recolourBall) {
    const TRect box = render::BallBox(f.ball);
    c.Brush.Color = RGB(0, 255, 0);
    c.FloodFill((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2, clRed, TFillStyle::fsSurface);
  }
  if (f.partFill) {
    c.Brush.Color = RGB(255, 255, 0);
    c.FillRect(TRect{600, 120, 700, 330});
  }
}

// The frame on a fresh bitmap.
TBitmap fresh(const Frame& f) {
  TBitmap bmp(kWidth, kHeight);
  TCanvas c(bmp);
  draw(c, f);
  return bmp;
}

// The first pixel where two pictures differ, or "" when none does.
std::string firstDifference(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (a.WordAt(x, y) != b.WordAt(x, y))
        return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.WordAt(x, y)) + " against " +
               std::to_string(b.WordAt(x, y));
  return "";
}

TEST_F(CanvasReplay, EveryRedrawReadsAsThePicturePaintedFromScratch) {
  const std::vector<Frame> frames = {
      {"first picture"},
      {"the same again"},
      {"the ball a step on", false, 39.9},
      {"the ball at the start of a run", false, 160},
      {"the ball rolled", false, 150.1},
      {"scale shown", true, 150.1},
      {"the ball over a label", true, 100},
      {"the ball beside the next label", true, 99},
      {"scale hidden again", false, 99},
      {"the ball past the foot", false, -10.000000000000002},
      {"the ball beyond the top", false, 200},
      {"a lower slope: the flood fill after the difference", false, 60, 150},
      {"the lower slope, the ball moved", false, 59, 150},
      {"the slope as before", false, 59},
      {"a flood fill after the ball", false, 58, 100, true},
      {"the same, the ball moved", false, 57, 100, true},
      {"without that fill", false, 57},
      {"a fill of part of the picture last", true, 120, 100, false, true},
      {"the same, the ball moved under it", true, 130, 100, false, true},
      {"back to the lesson's picture", true, 130},
  };
  TBitmap bmp(kWidth, kHeight);
  TCanvas canvas(bmp);
  const TBitmap& read = bmp;
  for (const Frame& f : frames) {
    draw(canvas, f);
    EXPECT_EQ(firstDifference(read, fresh(f)), "") << f.name;
  }
  // Two redraws before a read: the first one's ball leaves no trace.
  draw(canvas, {"", false, 30});
  draw(canvas, {"", false, 20});
  EXPECT_EQ(firstDifference(read, fresh({"", false, 20})), "") << "two redraws at once";
}

TEST_F(CanvasReplay, PixelsWrittenBetweenRedrawsAreRepaintedAsBefore) {
  TBitmap bmp(kWidth, kHeight);
  TCanvas canvas(bmp);
  const Frame f{"the picture", true, 80};
  draw(canvas, f);
  // Written by hand, outside what the next redraw changes: the redraw paints
  // over it, as it paints every pixel.
  bmp.SetPixel(5, 5, clRed);
  bmp.SetPixel(700, 200, RGB(0x12, 0x34, 0x56));
  draw(canvas, f);
  EXPECT_EQ(firstDifference(bmp, fresh(f)), "");
}

TEST_F(CanvasReplay, ReadersAndOtherCanvasesFindTheOperationsPainted) {
  TBitmap bmp(kWidth, kHeight);
  TCanvas canvas(bmp);
  const Frame f{"the picture", false, 80};
  draw(canvas, f);
  // A copy holds the finished picture.
  const TBitmap copy = bmp;
  EXPECT_EQ(firstDifference(copy, fresh(f)), "");
  // Another canvas on the same bitmap paints after what this one drew, and
  // this one's next operations after that.
  {
    TCanvas other(bmp);
    other.Brush.Color = clBlue;
    other.FillRect(TRect{0, 0, 10, 10});
  }
  canvas.Brush.Color = RGB(0, 255, 0);
  canvas.FillRect(TRect{5, 5, 15, 15});
  EXPECT_EQ(bmp.Pixel(2, 2), clBlue);
  EXPECT_EQ(bmp.Pixel(7, 7), RGB(0, 255, 0));
  EXPECT_EQ(bmp.Pixel(12, 2), clWhite);
  // A canvas that goes away leaves its operations painted.
  TBitmap later(4, 3);
  {
    TCanvas gone(later);
    gone.Brush.Color = clRed;
    gone.FillRect(TRect{1, 1, 3, 2});
  }
  EXPECT_EQ(later.Pixel(1, 1), clRed);
  EXPECT_EQ(later.Pixel(0, 1), clWhite);
}

TEST_F(CanvasReplay, ChangedRectanglesStaySmallWhenOnlyTheBallMoves) {
  TBitmap bmp(kWidth, kHeight);
  TCanvas canvas(bmp);
  draw(canvas, {"", false, 40});
  EXPECT_EQ(canvas.TakeChangedRect(), (TRect{0, 0, kWidth, kHeight}));
  draw(canvas, {"", false, 39});
  EXPECT_EQ(canvas.TakeChangedRect(), render::BallBox(40).united(render::BallBox(39)));
  draw(canvas, {"", false, 39});
  EXPECT_TRUE(canvas.TakeChangedRect().isEmpty());
}

// Other glyphs for the same texts: wider blocks, no pixel beyond the cells.
TGlyphCoverage wideGlyphs(const TGlyphFont& font, const std::string& text) {
  TGlyphCoverage drawn = blockGlyphs(font, text);
  drawn.coverage[0] = 0;
  for (std::size_t i = 0; i < drawn.coverage.size(); ++i)
    if (drawn.coverage[i] == 0 && i + 1 < drawn.coverage.size() && drawn.coverage[i + 1] == 255)
      drawn.coverage[i] = 255;
  return drawn;
}

// The changed rectangle counts the canvas's own strokes: a pixel written to
// the bitmap by hand and painted over by the same redraw is no change, and a
// text whose glyphs are not those of last time is one, though its font and
// characters are the same.
TEST_F(CanvasReplay, ChangedRectanglesCountTheStrokesAsTheyPaint) {
  TBitmap bmp(kWidth, kHeight);
  TCanvas canvas(bmp);
  const Frame f{"the picture", true, 80};
  draw(canvas, f);
  canvas.TakeChangedRect();
  TBitmap shown = bmp;
  bmp.SetPixel(5, 5, clRed);
  draw(canvas, f);
  EXPECT_TRUE(canvas.TakeChangedRect().isEmpty());
  EXPECT_EQ(firstDifference(bmp, shown), "");

  SetGlyphSource(wideGlyphs);
  draw(canvas, f);
  const TRect changed = canvas.TakeChangedRect();
  EXPECT_EQ(firstDifference(bmp, fresh(f)), "");
  int outside = 0, inside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (bmp.WordAt(x, y) != shown.WordAt(x, y))
        ++(x >= changed.Left && x < changed.Right && y >= changed.Top && y < changed.Bottom ? inside : outside);
  EXPECT_GT(inside, 0) << "the labels' new glyphs";
  EXPECT_EQ(outside, 0) << "pixels changed outside " << changed.Left << "," << changed.Top << "-" << changed.Right
                        << "," << changed.Bottom;
}

}  // namespace
