// Pixel tests of the canvas primitives: a tiny bitmap, one operation, and a
// check of every pixel, corners included.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "tests/support/pictures.h"

namespace {

using namespace platform;
using namespace velmora_test;

// ---- bitmap and colours ----------------------------------------------------

TEST(Bitmap, StartsWhiteAndKeepsPixelsAsRgbColours) {
  TBitmap bmp(3, 2);
  EXPECT_EQ(Picture(bmp), Rows({"...", "..."}));
  bmp.SetPixel(2, 1, RGB(0x12, 0x34, 0x56));
  bmp.SetPixel(3, 0, clBlack);   // outside: ignored
  bmp.SetPixel(-1, 0, clBlack);  // outside: ignored
  EXPECT_EQ(bmp.WordAt(2, 1), 0xFF123456u);
  EXPECT_EQ(bmp.Pixel(2, 1), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(bmp.PixelOr(-1, 0, clRed), clRed);
  EXPECT_EQ(bmp.PixelOr(2, 1, clRed), RGB(0x12, 0x34, 0x56));

}

// One byte a pixel holds 256 colours: colours that no pixel shows any more
// give their place to new ones, and a picture of more colours keeps words;
// the pixels read the same throughout, and the canvas goes on drawing.
TEST(Bitmap, KeepsEveryColourBeyondTwoHundredAndFiftySix) {
  auto colour = [](int i) { return RGB(i % 256, i / 256, 0x40); };
  TBitmap bmp(300, 3);
  TCanvas canvas(bmp);
  for (int i = 0; i < 600; ++i) {  // one after another over the same pixels
    canvas.Brush.Color = colour(i);
    canvas.FillRect({0, 0, 300, 2});
    canvas.Pen.Color = colour(1000 + i % 10);
    canvas.MoveTo(i % 300, 2);
    canvas.LineTo(i % 300 + 1, 2);
    ASSERT_EQ(bmp.Pixel(299, 1), colour(i)) << i;
  }
  EXPECT_TRUE(bmp.Indexed());
  EXPECT_EQ(bmp.Pixel(0, 2), colour(1000));
  EXPECT_EQ(bmp.Pixel(299, 2), colour(1009));
  for (int x = 0; x < 300; ++x) bmp.SetPixel(x, 0, colour(x));  // 300 at once
  EXPECT_FALSE(bmp.Indexed());
  for (int x = 0; x < 300; ++x) ASSERT_EQ(bmp.Pixel(x, 0), colour(x)) << x;
  EXPECT_EQ(bmp.Pixel(5, 1), colour(599));
  EXPECT_EQ(bmp.Pixel(5, 2), colour(1005));
  canvas.Brush.Color = clRed;
  canvas.FloodFill(7, 1, colour(599), TFillStyle::fsSurface);
  EXPECT_EQ(Picture(Window(bmp, 0, 1, 3, 1)), Rows({"rrr"}));
  EXPECT_EQ(bmp.Pixel(7, 0), colour(7));
}

TEST(Bitmap, EmptySizesHoldNoPixels) {
  EXPECT_TRUE(TBitmap(0, 5).Empty());
  EXPECT_TRUE(TBitmap(5, 0).Empty());
  EXPECT_TRUE(TBitmap(-3, 4).Empty());
  // Drawing on an empty bitmap touches no memory (the sanitizer build checks).
  TBitmap empty(0, 0);
  TCanvas canvas(empty);
  canvas.FillRect({0, 0, 10, 10});
  canvas.MoveTo(0, 0);
  canvas.LineTo(5, 3);
  canvas.FloodFill(0, 0, clBlack, TFillStyle::fsBorder);
  canvas.Ellipse(0, 0, 5, 5);
  canvas.TextOut(0, 0, "50");
}

TEST(Bitmap, WithoutADesktopSystemColoursTakeTheClassicValues) {
  EXPECT_EQ(TBitmap::ToWord(clWindow), 0xFFFFFFFFu);
  EXPECT_EQ(TBitmap::ToWord(clWindowText), 0xFF000000u);
  EXPECT_EQ(TBitmap::ToWord(clBtnFace), 0xFFF0F0F0u);
  EXPECT_EQ(TBitmap::ToWord(TColor{0x800000FFu}), 0xFF000000u);  // one that no desktop names
  EXPECT_EQ(TBitmap::ToWord(clAqua), 0xFF00FFFFu);
  EXPECT_EQ(TBitmap::ToWord(clNavy), 0xFF000080u);
}

TEST(Font, PixelHeightIsPointsAt96DpiRoundedToNearest) {
  const std::pair<int, int> cases[] = {{10, 13}, {8, 11}, {9, 12}, {11, 15}, {12, 16}, {1, 1}, {0, 0}, {-10, -13}};
  for (auto [size, pixels] : cases) {
    TFont font;
    font.Size = size;
    EXPECT_EQ(font.PixelHeight(), pixels) << "Size " << size;
  }
}

TEST(Canvas, EveryOperationReportsAChange) {
  Canvas c(6, 6);
  int changes = 0;
  c.canvas.OnChange = [&] { ++changes; };
  c.canvas.FillRect({0, 0, 2, 2});
  c.canvas.FillRect({9, 9, 12, 12});  // wholly outside
  c.canvas.MoveTo(0, 0);              // not a drawing operation
  c.canvas.LineTo(5, 0);
  c.canvas.FloodFill(3, 3, clBlack, TFillStyle::fsBorder);
  c.canvas.FloodFill(-1, 3, clBlack, TFillStyle::fsBorder);  // seed outside
  c.canvas.Ellipse(0, 0, 4, 4);
  c.canvas.TextOut(0, 0, "1");
  EXPECT_EQ(changes, 7);
}

// ---- FillRect --------------------------------------------------------------

TEST(FillRect, CoversLeftToRightMinusOneAndTopToBottomMinusOne) {
  Canvas c(5, 4);
  c.canvas.FillRect({1, 1, 3, 3});
  EXPECT_EQ(Picture(c.bitmap), Rows({".....", ".rr..", ".rr..", "....."}));
}

TEST(FillRect, IsClippedToTheBitmap) {
  Canvas c(5, 4);
  c.canvas.FillRect({-2, -1, 2, 9});
  c.canvas.Brush.Color = clAqua;
  c.canvas.FillRect({4, 3, INT_MAX, INT_MAX});
  EXPECT_EQ(Picture(c.bitmap), Rows({"rr...", "rr...", "rr...", "rr..a"}));
}

TEST(FillRect, EmptyOrInvertedRectanglesPaintNothing) {
  Canvas c(4, 3);
  const TRect cases[] = {{1, 1, 1, 3}, {1, 1, 3, 1}, {3, 1, 1, 2}, {1, 2, 3, 0}, {-5, 0, -1, 3}, {0, 3, 4, 8}};
  for (const TRect& r : cases) c.canvas.FillRect(r);
  EXPECT_EQ(Picture(c.bitmap), Rows({"....", "....", "...."}));
}

// ---- MoveTo / LineTo -------------------------------------------------------

struct LineCase {
  TPoint from, to;
  std::string expected;  // 6 x 5 picture
};

TEST(LineTo, PaintsTheStartButNotTheEndPoint) {
  const LineCase cases[] = {
      {{1, 1}, {4, 1}, Rows({"......", ".###..", "......", "......", "......"})},  // right
      {{4, 1}, {1, 1}, Rows({"......", "..###.", "......", "......", "......"})},  // left
      {{2, 0}, {2, 4}, Rows({"..#...", "..#...", "..#...", "..#...", "......"})},  // down
      {{2, 4}, {2, 0}, Rows({"......", "..#...", "..#...", "..#...", "..#..."})},  // up
      {{0, 0}, {4, 4}, Rows({"#.....", ".#....", "..#...", "...#..", "......"})},  // diagonal
      {{5, 4}, {1, 0}, Rows({"......", "..#...", "...#..", "....#.", ".....#"})},  // diagonal back
      {{3, 3}, {3, 3}, Rows({"......", "......", "......", "......", "......"})},  // zero length
      // Slanted: one pixel per column; a half-way row stays with the start.
      {{0, 0}, {4, 1}, Rows({"###...", "...#..", "......", "......", "......"})},
      {{4, 1}, {0, 0}, Rows({".#....", "..###.", "......", "......", "......"})},
      {{0, 4}, {5, 2}, Rows({"......", "......", "....#.", "..##..", "##...."})},
      // Steep: one pixel per row, drifting like the scene's long ticks.
      {{1, 0}, {3, 5}, Rows({".#....", ".#....", "..#...", "..#...", "...#.."})},
  };
  for (const LineCase& lc : cases) {
    Canvas c(6, 5);
    c.canvas.MoveTo(lc.from.x, lc.from.y);
    c.canvas.LineTo(lc.to.x, lc.to.y);
    EXPECT_EQ(Picture(c.bitmap), lc.expected)
        << "(" << lc.from.x << "," << lc.from.y << ") to (" << lc.to.x << "," << lc.to.y << ")";
    EXPECT_EQ(c.canvas.PenPos(), lc.to);
  }
}

TEST(LineTo, ThreeLinesCloseATriangleWithAllCornersPainted) {
  Canvas c(7, 5);
  c.canvas.MoveTo(0, 4);
  c.canvas.LineTo(6, 4);
  c.canvas.LineTo(6, 1);
  c.canvas.LineTo(0, 4);
  EXPECT_EQ(Picture(c.bitmap), Rows({".......", ".....##", "...##.#", ".##...#", "#######"}));
}

TEST(LineTo, ClippedLinesKeepTheUnclippedPixels) {
  // The same lines drawn on a large bitmap and on a small one that sees only
  // a window of it: the window must match pixel for pixel.
  const int ox = 20, oy = 10, w = 9, h = 7;
  const std::pair<TPoint, TPoint> lines[] = {
      {{0, 0}, {40, 30}},  {{45, 2}, {3, 27}},   {{21, -5}, {27, 40}}, {{0, 13}, {50, 13}},
      {{24, 0}, {24, 30}}, {{50, 16}, {22, 16}}, {{29, 9}, {10, 30}},  {{19, 9}, {60, 12}},
  };
  TBitmap big(70, 40), small(w, h);
  TCanvas bigCanvas(big), smallCanvas(small);
  for (auto [a, b] : lines) {
    bigCanvas.MoveTo(a.x, a.y);
    bigCanvas.LineTo(b.x, b.y);
    smallCanvas.MoveTo(a.x - ox, a.y - oy);
    smallCanvas.LineTo(b.x - ox, b.y - oy);
  }
  EXPECT_EQ(Picture(small), Picture(Window(big, ox, oy, w, h)));
  EXPECT_NE(Picture(small).find('#'), std::string::npos);
}

TEST(LineTo, HugeCoordinatesAreClippedNotWalked) {
  Canvas c(5, 5);
  c.canvas.MoveTo(INT_MIN, 2);
  c.canvas.LineTo(INT_MAX, 2);
  c.canvas.MoveTo(2, INT_MAX);
  c.canvas.LineTo(2, INT_MIN);
  c.canvas.MoveTo(INT_MIN, INT_MIN);
  c.canvas.LineTo(INT_MAX, INT_MAX);  // the main diagonal, within a pixel
  const std::string p = Picture(c.bitmap);
  EXPECT_EQ(p.substr(12, 5), "#####");
  for (int y = 0; y < 5; ++y) EXPECT_EQ(c.bitmap.Pixel(2, y), clBlack);
  EXPECT_EQ(c.canvas.PenPos(), (TPoint{INT_MAX, INT_MAX}));
}

// ---- FloodFill -------------------------------------------------------------

TBitmap drawn(std::initializer_list<const char*> lines) {
  const int h = static_cast<int>(lines.size());
  const int w = static_cast<int>(std::string(*lines.begin()).size());
  TBitmap bmp(w, h);
  int y = 0;
  for (const char* line : lines) {
    for (int x = 0; x < w; ++x) {
      const char ch = line[x];
      bmp.SetPixel(x, y, ch == '#' ? clBlack : ch == 'r' ? clRed : ch == 'a' ? clAqua : clWhite);
    }
    ++y;
  }
  return bmp;
}

TEST(FloodFill, PaintsTheRegionBoundedByTheBorderColour) {
  // The region runs over pixels of other colours, but not into the closed
  // box nor across the diagonal border at the top right (4-connected).
  TBitmap bmp = drawn({
      "......#...",
      ".###...#..",
      ".#.#....#.",
      ".#r#.....#",
      ".###.r....",
      "..........",
  });
  TCanvas canvas(bmp);
  canvas.Brush.Color = clAqua;
  canvas.FloodFill(0, 0, clBlack, TFillStyle::fsBorder);
  EXPECT_EQ(Picture(bmp), Rows({
                              "aaaaaa#...",
                              "a###aaa#..",
                              "a#.#aaaa#.",
                              "a#r#aaaaa#",
                              "a###aaaaaa",
                              "aaaaaaaaaa",
                          }));
}

TEST(FloodFill, StaysInsideAClosedOutlineWhoseInsideHasTheBrushColourInPlaces) {
  // Pixels already in the brush colour must not stop the fill.
  TBitmap bmp = drawn({
      "#######",
      "#.a.a.#",
      "#aaaa.#",
      "#...a.#",
      "#######",
  });
  TCanvas canvas(bmp);
  canvas.Brush.Color = clAqua;
  canvas.FloodFill(1, 1, clBlack, TFillStyle::fsBorder);
  EXPECT_EQ(Picture(bmp), Rows({"#######", "#aaaaa#", "#aaaaa#", "#aaaaa#", "#######"}));
}

TEST(FloodFill, DoesNothingWhenTheSeedIsOutsideOrOnTheBorder) {
  const TPoint seeds[] = {{-1, 1}, {1, -1}, {5, 1}, {1, 4}, {0, 0}, {2, 2}};
  for (TPoint seed : seeds) {
    TBitmap bmp = drawn({"#####", "#...#", "#.#.#", "#####"});
    const std::string before = Picture(bmp);
    TCanvas canvas(bmp);
    canvas.Brush.Color = clRed;
    canvas.FloodFill(seed.x, seed.y, clBlack, TFillStyle::fsBorder);
    EXPECT_EQ(Picture(bmp), before) << "seed (" << seed.x << "," << seed.y << ")";
  }
}

TEST(FloodFill, FillsTheWholeBitmapWhenNoBorderIsThere) {
  Canvas c(4, 3);
  c.canvas.FloodFill(3, 2, clBlack, TFillStyle::fsBorder);
  EXPECT_EQ(Picture(c.bitmap), Rows({"rrrr", "rrrr", "rrrr"}));
}

TEST(FloodFill, BorderColourAsBrushColourStillTerminates) {
  TBitmap bmp = drawn({"#####", "#...#", "#####"});
  TCanvas canvas(bmp);
  canvas.Brush.Color = clBlack;
  canvas.FloodFill(2, 1, clBlack, TFillStyle::fsBorder);
  EXPECT_EQ(Picture(bmp), Rows({"#####", "#####", "#####"}));
}

TEST(FloodFill, LongWindingRegionsNeedNoDeepStack) {
  // A serpentine corridor through a large bitmap: a recursive fill would
  // go millions of calls deep.
  const int w = 1501, h = 1501;
  TBitmap bmp(w, h);
  TCanvas canvas(bmp);
  canvas.Pen.Color = clBlack;
  for (int x = 1; x < w; x += 2) {
    const int gapAtTop = (x / 2) % 2 == 0;
    canvas.MoveTo(x, gapAtTop ? 1 : 0);
    canvas.LineTo(x, gapAtTop ? h : h - 1);
  }
  canvas.Brush.Color = clRed;
  canvas.FloodFill(0, 0, clBlack, TFillStyle::fsBorder);
  EXPECT_EQ(bmp.Pixel(0, h - 1), clRed);
  EXPECT_EQ(bmp.Pixel(w - 1, h - 1), clRed);
  EXPECT_EQ(bmp.Pixel(w - 3, h / 2), clRed);
  EXPECT_EQ(bmp.Pixel(w - 2, h / 2), clBlack);
}

TEST(FloodFill, SurfaceModeFillsTheRegionOfTheGivenColour) {
  TBitmap bmp = drawn({"..#..", ".a#..", "###..", "....."});
  TCanvas canvas(bmp);
  canvas.Brush.Color = clRed;
  canvas.FloodFill(0, 0, clWhite, TFillStyle::fsSurface);
  EXPECT_EQ(Picture(bmp), Rows({"rr#..", "ra#..", "###..", "....."}));
  canvas.FloodFill(3, 3, clBlack, TFillStyle::fsSurface);  // seed not of that colour
  EXPECT_EQ(Picture(bmp), Rows({"rr#..", "ra#..", "###..", "....."}));
}

TEST(FloodFill, EachFillPaintsItsWholeRegionWhateverTheFillsBeforeItPainted) {
  // Fills on pictures of other widths and heights in turn, then the first
  // picture again: what one fill marked as painted must not hold back the next.
  auto framed = [](int w, int h) {
    TBitmap bmp(w, h);
    TCanvas canvas(bmp);
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(1, 1);
    canvas.LineTo(w - 2, 1);
    canvas.LineTo(w - 2, h - 2);
    canvas.LineTo(1, h - 2);
    canvas.LineTo(1, 1);
    canvas.Brush.Color = clAqua;
    canvas.FloodFill(w / 2, h / 2, clBlack, TFillStyle::fsBorder);
    return Picture(bmp);
  };
  const std::string first = framed(9, 6);
  EXPECT_EQ(first, Rows({".........", ".#######.", ".#aaaaa#.", ".#aaaaa#.", ".#######.", "........."}));
  framed(200, 90);
  framed(70, 5);
  EXPECT_EQ(framed(9, 6), first);
  const std::string wide = framed(131, 40);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), 'a'), 127 * 36);
}

// ---- Ellipse ---------------------------------------------------------------

TEST(Ellipse, TheBallSizedDiscIsRoundOutlinedAndFilled) {
  Canvas c(17, 17);
  c.canvas.Ellipse(1, 1, 16, 16);
  EXPECT_EQ(Picture(c.bitmap), Rows({
                                   ".................",
                                   "......#####......",
                                   "....##rrrrr##....",
                                   "...#rrrrrrrrr#...",
                                   "..#rrrrrrrrrrr#..",
                                   "..#rrrrrrrrrrr#..",
                                   ".#rrrrrrrrrrrrr#.",
                                   ".#rrrrrrrrrrrrr#.",
                                   ".#rrrrrrrrrrrrr#.",
                                   ".#rrrrrrrrrrrrr#.",
                                   ".#rrrrrrrrrrrrr#.",
                                   "..#rrrrrrrrrrr#..",
                                   "..#rrrrrrrrrrr#..",
                                   "...#rrrrrrrrr#...",
                                   "....##rrrrr##....",
                                   "......#####......",
                                   ".................",
                               }));
}

// Checks the rules every ellipse keeps, for a box drawn on a bitmap with a
// margin of 2 around it.
void expectEllipseRules(int bw, int bh) {
  SCOPED_TRACE(testing::Message() << "box " << bw << " x " << bh);
  const int m = 2, w = bw + 2 * m, h = bh + 2 * m;
  Canvas c(w, h);
  c.canvas.Ellipse(m, m, m + bw, m + bh);
  const TBitmap& b = c.bitmap;
  auto painted = [&](int x, int y) { return b.Pixel(x, y) != clWhite; };
  int brush = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool inBox = x >= m && x < m + bw && y >= m && y < m + bh;
      if (!inBox) {
        ASSERT_FALSE(painted(x, y)) << "outside the box at " << x << "," << y;
        continue;
      }
      // Mirror-symmetric across both axes of the box.
      ASSERT_EQ(b.Pixel(x, y), b.Pixel(2 * m + bw - 1 - x, y)) << x << "," << y;
      ASSERT_EQ(b.Pixel(x, y), b.Pixel(x, 2 * m + bh - 1 - y)) << x << "," << y;
      if (bw == bh) {
        ASSERT_EQ(b.Pixel(x, y), b.Pixel(y, x)) << x << "," << y;
      }
      if (!painted(x, y)) continue;
      // Outline where a neighbour is unpainted, brush colour elsewhere.
      const bool edge = !painted(x - 1, y) || !painted(x + 1, y) || !painted(x, y - 1) || !painted(x, y + 1);
      ASSERT_EQ(b.Pixel(x, y), edge ? clBlack : clRed) << x << "," << y;
      brush += !edge;
    }
  }
  // It touches all four sides of the box.
  bool left = false, right = false, top = false, bottom = false;
  for (int y = m; y < m + bh; ++y) left |= painted(m, y), right |= painted(m + bw - 1, y);
  for (int x = m; x < m + bw; ++x) top |= painted(x, m), bottom |= painted(x, m + bh - 1);
  EXPECT_TRUE(left && right && top && bottom);
  // Each row is one run, widest in the middle.
  int previous = 0;
  for (int y = m; y < m + (bh + 1) / 2; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (!painted(x, y)) continue;
      if (first < 0) first = x;
      last = x;
    }
    for (int x = first; x <= last; ++x) ASSERT_TRUE(painted(x, y)) << x << "," << y;
    EXPECT_GE(last - first + 1, previous);
    previous = last - first + 1;
  }
  if (bw >= 3 && bh >= 3) {
    EXPECT_GT(brush, 0);
  }
}

TEST(Ellipse, KeepsToItsBoxIsSymmetricAndOutlinedForAnySize) {
  const std::pair<int, int> sizes[] = {{1, 1},  {2, 2},  {3, 3},  {4, 4},  {14, 15}, {15, 14},
                                       {15, 15}, {14, 14}, {40, 7}, {2, 30}, {100, 3}, {1, 9},
                                       {30, 2},  {100, 4}, {4, 100}};
  for (auto [bw, bh] : sizes) expectEllipseRules(bw, bh);
}

TEST(Ellipse, EmptyBoxesPaintNothing) {
  Canvas c(6, 6);
  c.canvas.Ellipse(2, 2, 2, 5);
  c.canvas.Ellipse(1, 3, 5, 3);
  c.canvas.Ellipse(5, 1, 1, 5);
  EXPECT_EQ(Picture(c.bitmap), Rows({"......", "......", "......", "......", "......", "......"}));
}

TEST(Ellipse, BoxesPartlyOrWhollyOutsideAreClipped) {
  // A small bitmap looking at windows of a large one: the same ellipses,
  // with negative box coordinates on the small one, match pixel for pixel.
  const int ox = 30, oy = 25;
  const TRect boxes[] = {{20, 20, 35, 35}, {33, 22, 48, 37}, {28, 36, 42, 51}, {45, 30, 60, 45}, {0, 0, 15, 15}};
  TBitmap big(80, 60), small(12, 15);
  TCanvas bigCanvas(big), smallCanvas(small);
  bigCanvas.Brush.Color = smallCanvas.Brush.Color = clRed;
  for (const TRect& r : boxes) {
    bigCanvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    smallCanvas.Ellipse(r.Left - ox, r.Top - oy, r.Right - ox, r.Bottom - oy);
  }
  EXPECT_EQ(Picture(small), Picture(Window(big, ox, oy, 12, 15)));

  Canvas c(8, 8);
  c.canvas.Ellipse(-20, -20, -5, -5);
  c.canvas.Ellipse(8, 0, 23, 15);
  c.canvas.Ellipse(-15, 0, 0, 15);
  EXPECT_EQ(Picture(c.bitmap), Rows({"........", "........", "........", "........", "........", "........",
                                     "........", "........"}));
}

TEST(Ellipse, AHugeBoxAroundTheBitmapPaintsItsInside) {
  Canvas c(4, 3);
  c.canvas.Ellipse(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
  EXPECT_EQ(Picture(c.bitmap), Rows({"rrrr", "rrrr", "rrrr"}));
  Canvas d(4, 3);
  d.canvas.Ellipse(INT_MIN, 0, INT_MAX, 3);  // three rows, seen near the middle
  EXPECT_EQ(Picture(d.bitmap), Rows({"####", "rrrr", "####"}));
}

// ---- TextOut ---------------------------------------------------------------

// A glyph source of bars: each character a bar of three pixels down the
// middle of its 3-pixel cell, the first one with a pixel below the cells,
// as a descender overhangs them. It counts what it is asked.
struct BarGlyphs {
  static inline int asked = 0;
  static TGlyphCoverage Render(const TGlyphFont& font, const std::string& text) {
    ++asked;
    const int n = static_cast<int>(text.size()), margin = 2;
    TGlyphCoverage drawn{3 * n, font.pixelSize / 2, margin, 3 * n + 2 * margin, font.pixelSize / 2 + 2 * margin, {}};
    drawn.coverage.assign(static_cast<std::size_t>(drawn.maskWidth * drawn.maskHeight), 0);
    const auto cover = [&](int dy, int dx, std::uint8_t amount) {
      drawn.coverage[static_cast<std::size_t>((dy + margin) * drawn.maskWidth + dx + margin)] = amount;
    };
    for (int i = 0; i < n; ++i)
      for (int dy = 1; dy <= 3; ++dy) {
        cover(dy, 3 * i + 1, dy == 2 ? 128 : 255);  // half covered is a glyph pixel
        cover(dy, 3 * i + 2, 127);                   // less than half is not
      }
    if (n > 0) cover(drawn.height, 1, 255);
    return drawn;
  }
};

class TextOut : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlyphSource(BarGlyphs::Render);
    BarGlyphs::asked = 0;
  }
  void TearDown() override { SetGlyphSource(nullptr); }
};

TEST_F(TextOut, FillsTheCellsInTheBrushColourAndPaintsGlyphsInTheFontColour) {
  Canvas c(9, 8);
  c.canvas.Brush.Color = clAqua;
  c.canvas.Font.Color = clNavy;
  c.canvas.Font.Size = 8;  // 11 px: cells 5 high
  c.canvas.TextOut(1, 1, "ab");
  EXPECT_EQ(Picture(c.bitmap), Rows({".........",
                                     ".aaaaaa..",
                                     ".anaana..",
                                     ".anaana..",
                                     ".anaana..",
                                     ".aaaaaa..",
                                     "..n......",
                                     "........."}));
  EXPECT_EQ(c.canvas.TextWidth("ab"), 6);
  EXPECT_EQ(c.canvas.TextHeight("ab"), 5);
}

TEST_F(TextOut, IsClippedAtTheBitmapsEdges) {
  Canvas c(4, 3);
  c.canvas.Brush.Color = clAqua;
  c.canvas.Font.Color = clNavy;
  c.canvas.Font.Size = 8;
  c.canvas.TextOut(-2, -2, "ab");
  EXPECT_EQ(Picture(c.bitmap), Rows({"aana", "aana", "aaaa"}));
  c.canvas.Brush.Color = clRed;
  c.canvas.TextOut(INT_MAX - 1, INT_MAX - 1, "ab");  // no overflow, nothing shows
  c.canvas.TextOut(INT_MIN, INT_MIN, "ab");
  EXPECT_EQ(Picture(c.bitmap), Rows({"aana", "aana", "aaaa"}));
}

TEST_F(TextOut, AsksTheSourceOncePerTextAndFontUntilAnotherIsInstalled) {
  Canvas c(20, 10);
  c.canvas.Font.Size = 8;
  c.canvas.TextOut(0, 0, "50");
  c.canvas.TextOut(5, 5, "50");
  EXPECT_EQ(c.canvas.TextWidth("50"), 6);
  EXPECT_EQ(BarGlyphs::asked, 1);
  c.canvas.Font.Size = 10;  // another font: its own glyphs
  EXPECT_EQ(c.canvas.TextHeight("50"), 6);
  EXPECT_EQ(BarGlyphs::asked, 2);
  c.canvas.Font.Bold = true;
  c.canvas.TextOut(0, 0, "50");
  EXPECT_EQ(BarGlyphs::asked, 3);
  SetGlyphSource(BarGlyphs::Render);  // a new source: nothing is kept
  c.canvas.TextOut(0, 0, "50");
  EXPECT_EQ(BarGlyphs::asked, 4);
}

TEST_F(TextOut, WithoutASourceATextHasNoCellsAndPaintsNothing) {
  SetGlyphSource(nullptr);
  Canvas c(4, 3);
  int changes = 0;
  c.canvas.OnChange = [&] { ++changes; };
  c.canvas.TextOut(0, 0, "50");
  EXPECT_EQ(Picture(c.bitmap), Rows({"....", "....", "...."}));
  EXPECT_EQ(c.canvas.TextWidth("50"), 0);
  EXPECT_EQ(changes, 1);
}

}  // namespace
