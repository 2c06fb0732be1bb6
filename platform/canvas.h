#pragma once
// An off-screen bitmap and the canvas that draws on it.
//
// Every primitive is rasterised by the canvas itself (canvas_raster.h), on the
// bitmap's pixels, text from the glyphs that the glyph source gives, so that
// the pixel rules below hold exactly on every platform:
//   FillRect     covers columns Left..Right-1 and rows Top..Bottom-1 in the
//                brush colour; a rectangle with Right <= Left or Bottom <= Top
//                paints nothing.
//   MoveTo       only moves the pen.
//   LineTo       paints the pen position and the points up to the end point,
//                but not the end point itself; the pen then stands there.
//                Horizontal and vertical lines are exact runs; a slanted line
//                takes one pixel per step of its longer axis, the other axis
//                rounded to nearest with halves kept back toward the start.
//   FloodFill    fsBorder: paints, in the brush colour, the 4-connected region
//                around the seed that is bounded by pixels of the given colour;
//                nothing when the seed is outside or has that colour itself.
//                fsSurface: paints the 4-connected region of that colour.
//   Ellipse      the ellipse inscribed in (X1,Y1)-(X2,Y2) with the right and
//                bottom edges excluded: pixels X1..X2-1, Y1..Y2-1, touching all
//                four edges, mirror-symmetric in both axes; a one-pixel outline
//                in the pen colour, the inside in the brush colour. An empty
//                box (X2 <= X1 or Y2 <= Y1) paints nothing.
//   TextOut      the first character cell's top-left corner at (X,Y); glyphs
//                in the font colour without antialiasing, the cells behind them
//                (advance width x TextHeight) in the brush colour.
// Everything is clipped to the bitmap; coordinates may lie anywhere, negative
// ones included. FillRect, LineTo, FloodFill, Ellipse and TextOut call
// OnChange afterwards, even when they painted nothing visible, and are
// remembered for TakeChangedRect; MoveTo paints nothing and calls nothing.
//
// The canvas records its operations and paints them when the picture is
// read: any read of the bitmap's pixels (Pixel, Indices, Words, a copy),
// TakeChangedRect, or another canvas drawing on the same bitmap. A reader
// always finds every operation painted as the rules say. A picture that
// starts over with a fill of the whole bitmap and repeats the previous
// picture's operations but for a few is painted only inside the rectangle
// where the two differ: outside it the pixels are already those. A flood
// fill that the differing operations may reach is painted whole again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas_changes.h"
#include "platform/glyph_source.h"
#include "platform/graphics_types.h"

namespace platform {

// The pixels, row after row. A picture of few colours (the lesson's has five)
// keeps one byte a pixel, an index into its palette of at most 256 colours
// (Indexed()); a bitmap that comes to hold more colours keeps 0xFFRRGGBB words
// from then on. Either way a reader sees the same colours. A new bitmap is
// white.
class TCanvas;

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height);
  // A copy holds the source's finished pixels; a canvas stays with the
  // bitmap it was made on.
  TBitmap(const TBitmap& other);
  TBitmap(TBitmap&& other) noexcept;
  TBitmap& operator=(const TBitmap& other);
  TBitmap& operator=(TBitmap&& other) noexcept;
  ~TBitmap();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // An RGB colour. The point must lie inside (asserted); PixelOr says what
  // stands for the pixels beyond the edges.
  TColor Pixel(int x, int y) const;
  TColor PixelOr(int x, int y, TColor outside) const;
  std::uint32_t WordAt(int x, int y) const { return ToWord(Pixel(x, y)); }  // 0xFFRRGGBB
  // Writing also tells the canvases that the pixels are no longer the ones
  // they painted.
  void SetPixel(int x, int y, TColor color);  // ignored outside
  // Whether both hold the same colours at every pixel, however they keep them.
  bool SamePixels(const TBitmap& other) const;

  // The pixels as they are kept, for showing them without a copy. Reading
  // paints what a canvas has recorded first. Indexed: Stride() bytes a row,
  // each an index into Palette(); else Stride() words a row.
  bool Indexed() const {
    settle();
    return words_.empty();
  }
  int Stride() const { return stride_; }
  const std::uint8_t* Indices() const {
    settle();
    return indices_.data();
  }
  const std::uint32_t* Words() const {
    settle();
    return words_.data();
  }
  const std::vector<std::uint32_t>& Palette() const {
    settle();
    return palette_;
  }

  static std::uint32_t ToWord(TColor color);  // system colours resolved first
  static TColor FromWord(std::uint32_t word);

 private:
  friend class TCanvas;
  void settle() const {
    if (pending_) settlePending();
  }
  void settlePending() const;
  void written() {
    settle();
    ++version_;
  }
  // Makes the colours available to paint with: indexed, each gets a palette
  // entry (the palette dropping the colours no pixel has, or the bitmap
  // turning to words, when 256 would not do). Returns Indexed().
  bool makeRoom(const std::uint32_t* words, int n);
  std::uint8_t indexOf(std::uint32_t word) const;  // of a colour in the palette
  void compactPalette(const std::uint32_t* keep, int n);
  void widen();
  // Takes other's pixels and leaves it empty, with a new version, so that a
  // canvas that drew on it paints the whole picture again.
  void takePixels(TBitmap& other) noexcept;

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;                       // pixels a row: the width, rounded up to 4 where indexed
  std::vector<std::uint8_t> indices_;    // indexed: the pixels
  std::vector<std::uint32_t> palette_;   // indexed: their colours, each once
  std::vector<std::uint32_t> words_;     // with more colours: the pixels
  mutable TCanvas* pending_ = nullptr;  // the canvas whose operations are not painted yet
  std::uint64_t version_ = 0;           // counts the writes, so a canvas knows its pixels are still there
};

class TPen {
 public:
  TColor Color = clBlack;  // always one pixel wide and solid
};

class TBrush {
 public:
  TColor Color = clWhite;  // always solid
};

class TFont {
 public:
  std::string Name;        // empty: the window's face
  int Size = 8;            // points; the character height is Size * 96 / 72, rounded
  TColor Color = clWindowText;
  bool Bold = false;

  // Character height in pixels at the screen's 96 pixels per inch, rounded
  // to nearest with halves away from zero (10 pt: 13 px).
  int PixelHeight() const;
};

enum class TFillStyle { fsBorder, fsSurface };

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap);
  ~TCanvas();  // paints what is still recorded
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Called after every drawing operation, so the owner can schedule a repaint.
  std::function<void()> OnChange;

  void FillRect(const TRect& rect);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void FloodFill(int x, int y, TColor color, TFillStyle style);
  void Ellipse(int x1, int y1, int x2, int y2);
  void TextOut(int x, int y, const std::string& text);

  // The cell box that TextOut fills for a text in the current font: its total
  // advance width and the font's height (ascent + descent), as the glyph
  // source gives them.
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  TPoint PenPos() const { return penPos_; }
  TBitmap& Bitmap() { return *bitmap_; }

  // The smallest rectangle outside which no pixel changed since the previous
  // call (the whole bitmap at the first), for showing only that part again.
  // Only the canvas's own operations count, not writes to the bitmap itself.
  TRect TakeChangedRect();

 private:
  friend class TBitmap;

  void record(TStroke stroke);
  void settle();
  void paint(TStroke& stroke, const TRect& clip);
  template <typename F>
  void withPixels(const TStroke& stroke, F&& paint);
  TStroke unknownStroke();

  TBitmap* bitmap_;
  TPoint penPos_{};
  std::vector<TStroke> recorded_;  // not painted yet
  // The picture: the strokes painted since it last started over. The pixels
  // show it while pixelsKnown_. A write to the bitmap by anyone else (its
  // version is then no longer paintedVersion_) leaves them unknown until the
  // picture starts over; the strokes stay, as the changed rectangle counts
  // the canvas's own strokes only.
  std::vector<TStroke> painted_;
  bool pixelsKnown_ = true;
  std::uint64_t paintedVersion_ = 0;
  std::vector<TStroke> shown_;  // painted_ as it was at the previous TakeChangedRect
  std::int64_t unknowns_ = 0;
};

}  // namespace platform
