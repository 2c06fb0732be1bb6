#pragma once
// Which pixels of a picture a redraw changed, without comparing pixels.
//
// A redraw repaints the whole picture, but mostly the same way: a fill of
// every pixel, then the same strokes as last time but for one or two. Every
// stroke's pixels follow from its own arguments and the pixels before it, so
// two pictures that start over with the same fill and go on with the same
// strokes are equal up to the first stroke that differs; from there on, only
// the pixels inside the boxes of the remaining strokes of either picture can
// differ. That union is what has to be shown again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_types.h"

namespace platform {

struct TStroke {
  enum class Kind : std::uint8_t { kUnknown, kFill, kLine, kFloodFill, kEllipse, kText };
  Kind kind = Kind::kUnknown;
  std::array<std::int64_t, 6> args{};  // coordinates and colour words, as drawn
  std::string text;
  TRect box;  // every pixel that the stroke may have painted, clipped to the picture

  // Equal strokes paint equal pixels on equal pictures; the box follows.
  bool SameAs(const TStroke& other) const { return kind == other.kind && args == other.args && text == other.text; }
};

class TChangeTracker {
 public:
  // The picture's whole area; its pixels before any stroke are unknown.
  explicit TChangeTracker(TRect whole);

  // startsOver: the stroke painted every pixel of the picture with one colour.
  void Record(TStroke stroke, bool startsOver);
  // The smallest rectangle outside which every pixel is as it was at the
  // previous call; the whole picture at the first call.
  TRect TakeChanged();

 private:
  void startUnknown();

  TRect whole_;
  std::vector<TStroke> picture_;  // the strokes since the picture last started over
  std::vector<TStroke> shown_;    // picture_ as it was at the previous TakeChanged
  std::int64_t unknowns_ = 0;     // tells apart the pictures whose start is unknown
};

}  // namespace platform
