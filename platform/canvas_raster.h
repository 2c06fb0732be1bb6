#pragma once
// The rasterisers behind TCanvas: each paints one primitive on the pixels as
// the bitmap keeps them, clipped to a rectangle that lies inside the picture.
// They are the only place where canvas.h's pixel rules are carried out. P is
// a pixel as kept: an index into the bitmap's palette (std::uint8_t) or a
// 0xFFRRGGBB word (std::uint32_t); both are instantiated in canvas_raster.cpp.
// Two pixels are the same colour when their RGB parts are equal.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/glyph_source.h"
#include "platform/graphics_types.h"

namespace platform {

// A run of pixels that a flood fill painted: row y, columns [left, right).
struct TFillRun {
  int y, left, right;
};

namespace raster {

// The pixels to paint on, read and written without telling anyone: the
// canvas that calls is the one painting.
template <typename P>
struct TSurface {
  P* bits;
  int width, height, stride;
  P* row(int y) const { return bits + static_cast<std::size_t>(y) * stride; }
};

// A coordinate beyond the int range at the nearest end of it.
inline int ClampToInt(std::int64_t v) {
  return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// FillRect's pixels: the part of rect inside clip.
template <typename P>
void Fill(const TSurface<P>& surface, const TRect& clip, const TRect& rect, P color);

// LineTo's pixels from `from` up to, not including, `to`.
template <typename P>
void Line(const TSurface<P>& surface, const TRect& clip, TPoint from, TPoint to, P color);

// The ellipse inscribed in box: its outline in pen, its inside in brush.
template <typename P>
void Ellipse(const TSurface<P>& surface, const TRect& clip, const TRect& box, P pen, P brush);

// A text's cells in background, then its glyph runs in ink, the first
// cell's top-left corner at `at`.
template <typename P>
void Text(const TSurface<P>& surface, const TRect& clip, TPoint at, const TGlyphMask& mask, P background,
          P ink);

// The flood fill from seed in fill (border: the region bounded by key;
// else the region of key), on the whole surface, since its region is
// bounded by pixels anywhere. Every painted run goes to `runs`, which it
// clears first; returns the bounds of the painted pixels (empty if none).
template <typename P>
TRect FloodFill(const TSurface<P>& surface, TPoint seed, P key, P fill, bool border, std::vector<TFillRun>& runs);

// A flood fill's runs painted again in fill, inside clip.
template <typename P>
void Runs(const TSurface<P>& surface, const TRect& clip, const std::vector<TFillRun>& runs, P fill);

}  // namespace raster
}  // namespace platform
