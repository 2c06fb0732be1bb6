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

// Where the picture shows the ball, as a pupil who sees it tells it: on the
// slope, at its foot, or past the foot. Decided from the ball's box and the
// foot's corner at (40, 300), the left end of the ground line in row 300:
// - at the foot: the box's bottom edge is the ground line (its lowest row
//   sits right on it) and the box still covers the foot's column 40. These
//   are the positions from -1 (exclusive) to 0, the ball at 0 and the ball a
//   hair below it one pixel to its left, where the runs that reach the foot
//   exactly end;
// - past the foot: the box reaches into the ground line's row or below it,
//   left of the foot, where there is no slope (positions -1 and below, down
//   to the balls that have left the picture);
// - on the slope: every other box, the ball above the slope line.
enum class BallPlace { OnSlope, AtFoot, PastFoot };
BallPlace PlaceOfBall(double position);

// Draws the ball over whatever the picture holds.
void DrawBall(platform::TCanvas& canvas, double position);

}  // namespace render
