#include "render/scene.h"

namespace render {

namespace {

using platform::clAqua;
using platform::clBlack;
using platform::clNavy;
using platform::clRed;
using platform::clWhite;
using platform::Extended;

}  // namespace

SlopePoint SlopeToCanvas(Extended position) { return {4 * position + 40, 300 - position}; }

void DrawScene(platform::TCanvas& canvas, int width, int height, bool showScale) {
  // The whole picture white.
  canvas.Brush.Color = clWhite;
  canvas.FillRect(platform::TRect{0, 0, width, height});

  // The right triangle: ground, upright, slope. Each line leaves out its
  // end point, which the next line starts on, so all three corners are painted.
  canvas.Pen.Color = clBlack;
  canvas.MoveTo(40, 300);
  canvas.LineTo(840, 300);
  canvas.LineTo(840, 100);
  canvas.LineTo(40, 300);

  // Its inside aqua, bounded by the black outline.
  canvas.Brush.Color = clAqua;
  canvas.FloodFill(140, 290, clBlack, platform::TFillStyle::fsBorder);

  // Without the scale the picture is done.
  if (!showScale) return;

  // Short ticks at 10, 20, ..., 190 cm: 3 pixels straight down.
  canvas.Pen.Color = clBlack;
  for (int i = 40; i < 800; i += 40) {
    canvas.MoveTo(i + 40, 300 - i / 4);
    canvas.LineTo(i + 40, 303 - i / 4);
  }

  // Long ticks at 50, 100 and 150 cm: 15 pixels down, drifting 2 to the right.
  canvas.Pen.Color = clBlack;
  for (int i = 200; i < 800; i += 200) {
    canvas.MoveTo(i + 40, 300 - i / 4);
    canvas.LineTo(i + 42, 315 - i / 4);
  }

  // The label font; its face stays the default.
  canvas.Font.Color = clNavy;
  canvas.Font.Size = 10;

  // The labels. Their cells take the brush colour, still the aqua of the
  // triangle's inside.
  canvas.TextOut(235, 257, "50");
  canvas.TextOut(435, 207, "100");
  canvas.TextOut(635, 157, "150");
}

platform::TRect BallBox(double position) {
  // Each edge from the ball's point on the slope in extended precision, then
  // truncated toward zero, so boxes just left of the foot move right. Values
  // beyond the int range (and NaN) saturate: such a box lies far outside any
  // picture anyway.
  const SlopePoint at = SlopeToCanvas(position);
  const int x2 = (at.x + 5).TruncToInt32();
  const int y2 = at.y.TruncToInt32();
  const int y1 = (at.y - 15).TruncToInt32();
  const int x1 = (at.x - 10).TruncToInt32();
  return platform::TRect{x1, y1, x2, y2};
}

BallPlace PlaceOfBall(double position) {
  constexpr int kGroundRow = 300;
  constexpr int kFootColumn = 40;
  const platform::TRect box = BallBox(position);
  if (box.Bottom > kGroundRow) return BallPlace::PastFoot;
  if (box.Bottom == kGroundRow && box.Left <= kFootColumn && kFootColumn < box.Right) return BallPlace::AtFoot;
  return BallPlace::OnSlope;
}

void DrawBall(platform::TCanvas& canvas, double position) {
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clRed;
  const platform::TRect box = BallBox(position);
  canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
}

}  // namespace render
