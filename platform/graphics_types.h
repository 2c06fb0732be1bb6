#pragma once
// Value types of the drawing layer: points, rectangles and fonts, besides
// the colours.

#include <algorithm>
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
  // The smallest rectangle that holds both; an empty one adds nothing.
  constexpr TRect united(TRect other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    return TRect{std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                 std::max(Bottom, other.Bottom)};
  }
  // The part inside both; empty (not normalised) where they do not meet.
  constexpr TRect intersected(TRect other) const {
    return TRect{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                 std::min(Bottom, other.Bottom)};
  }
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
