#pragma once
// Value types of the drawing layer: points, rectangles and fonts, besides
// the colours.

#include <string>

#include "platform/colors.h"

namespace platform {

// A point in pixels; x grows to the right, y downward.
struct TPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(TPoint, TPoint) = default;
};

// A rectangle whose Right and Bottom are exclusive: it covers the columns
// Left .. Right-1 and the rows Top .. Bottom-1.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int width() const { return Right - Left; }
  constexpr int height() const { return Bottom - Top; }
  constexpr bool isEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(TRect, TRect) = default;
};

// A control's font as the layout gives it: a negative Height is the character
// height in pixels, internal leading excluded.
struct TControlFont {
  std::string Name = "ＭＳ Ｐゴシック";
  int Height = -12;
  TColor Color = clWindowText;
  bool Bold = false;
  friend bool operator==(const TControlFont&, const TControlFont&) = default;
};

}  // namespace platform
