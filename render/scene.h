#pragma once
// The slope, its scale and the ball, drawn on a canvas.

#include "platform/canvas.h"
#include "platform/extended.h"
#include "platform/graphics_types.h"

namespace render {

// Picture coordinates of a position along the slope, in centimetres from its
// foot: (4x + 40, 300 - x), evaluated in extended precision.
struct SlopePoint {
  platform::Extended x;
  platform::Extended y;
};
SlopePoint SlopeToCanvas(platform::Extended position);

// Repaints the whole picture of the given size: white ground, the black
// triangle filled with aqua and, when showScale is set, the ticks and labels.
void DrawScene(platform::TCanvas& canvas, int width, int height, bool showScale);

// The ball's box for a position: each edge computed in extended precision and
// truncated toward zero.
platform::TRect BallBox(double position);

// Draws the ball over whatever the picture holds.
void DrawBall(platform::TCanvas& canvas, double position);

}  // namespace render
