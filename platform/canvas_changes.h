#pragma once
// The strokes of a picture, and which of its pixels a redraw changed without
// comparing pixels.
//
// A redraw repaints the whole picture, but mostly the same way: a fill of
// every pixel, then the same strokes as last time but for one or two. Every
// stroke's pixels follow from its own inputs and the pixels before it, so
// two pictures that start over with the same fill and go on with the same
// strokes are equal up to the first stroke that differs; from there on, only
// the pixels inside the boxes of the remaining strokes of either picture can
// differ. Difference finds that box; the canvas asks it both which part of a
// redraw it must paint and which part a reader must show again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/canvas_raster.h"
#include "platform/glyph_source.h"
#include "platform/graphics_types.h"

namespace platform {

// One stroke of each kind, with its inputs as drawn; colours are 0xFFRRGGBB
// words. Equal inputs paint equal pixels on equal pictures. Each is plain
// data, so that strokes move and compare without the library's dispatch
// (which the page's WebAssembly pays for dearly); what a flood fill or a text
// points to, the stroke holds (TStroke::held).
struct TFillStroke {  // FillRect
  TRect rect;
  std::uint32_t color;
  friend bool operator==(const TFillStroke&, const TFillStroke&) = default;
};

struct TLineStroke {  // LineTo, from the pen position
  TPoint from, to;
  std::uint32_t color;
  friend bool operator==(const TLineStroke&, const TLineStroke&) = default;
};

struct TFloodStroke {  // FloodFill
  TPoint seed;
  std::uint32_t key;  // the border's colour, or the surface's
  bool border;
  std::uint32_t fill;
  // The runs it painted when it last ran, null before: the same as long as
  // every stroke before it is. A result, not an input, so not compared.
  const std::vector<TFillRun>* runs;
  friend bool operator==(const TFloodStroke& a, const TFloodStroke& b) {
    return a.seed == b.seed && a.key == b.key && a.border == b.border && a.fill == b.fill;
  }
};

struct TEllipseStroke {  // Ellipse
  TRect box;
  std::uint32_t pen, brush;
  friend bool operator==(const TEllipseStroke&, const TEllipseStroke&) = default;
};

// A text in a font and its glyphs as they were when it was drawn (the glyph
// source may have changed since, so they are compared too); the strokes of
// the same text share one.
struct TTextGlyphs {
  TGlyphFont font;
  std::string text;
  TGlyphText glyphs;
};

struct TTextStroke {  // TextOut
  TPoint at;
  std::uint32_t background, ink;
  const TTextGlyphs* text;
  friend bool operator==(const TTextStroke& a, const TTextStroke& b) noexcept;
};

// Pixels that no stroke of the picture explains (the start of a picture
// whose strokes were not kept): equal to no other picture's start.
struct TUnknownStroke {
  std::int64_t serial;
  friend bool operator==(const TUnknownStroke&, const TUnknownStroke&) = default;
};

struct TStroke {
  std::variant<TUnknownStroke, TFillStroke, TLineStroke, TFloodStroke, TEllipseStroke, TTextStroke> shape;
  TRect box;  // every pixel that the stroke may have painted, clipped to the picture
  std::shared_ptr<const void> held = nullptr;  // what the shape points to: a text's glyphs, a flood fill's runs

  // Equal strokes paint equal pixels on equal pictures; the box follows.
  bool SameAs(const TStroke& other) const noexcept;
};

static_assert(std::is_trivially_copyable_v<decltype(TStroke::shape)>, "strokes move as plain data");

// Whether two texts' glyphs paint the same pixels.
bool SameGlyphs(const TGlyphText* a, const TGlyphText* b) noexcept;

// Where two pictures, each its strokes since it started over, differ: how
// many strokes they share from the start, and the smallest rectangle outside
// which their pixels are equal (the boxes of the strokes after those).
struct TDifference {
  std::size_t same = 0;
  TRect box;
};
TDifference Difference(const std::vector<TStroke>& before, const std::vector<TStroke>& after) noexcept;

}  // namespace platform
