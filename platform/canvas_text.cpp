// TextOut: the one primitive whose glyphs come from outside the canvas.
//
// Glyphs are drawn without antialiasing, so each pixel is either glyph or
// not, and a text's glyph pixels do not depend on where it is drawn. Each
// text is therefore asked of the glyph source once, as a mask of pixel runs,
// and every TextOut then paints those runs in the font colour on the bitmap
// itself, clipped like the other primitives. That keeps the toolkit's painter
// out of every redraw (it cost more than the labels' pixels).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/canvas.h"
#include "platform/fonts.h"

namespace platform {
namespace {

using i64 = std::int64_t;

struct RenderedText {
  TGlyphFont font;
  std::string text;
  TGlyphMask mask;
  TRect bounds;  // the cells and every glyph pixel, relative to the first cell's corner
};

TRect boundsOf(const TGlyphMask& mask) {
  TRect b{0, 0, mask.width, mask.height};
  for (const TGlyphRun& run : mask.runs)
    b = TRect{std::min(b.Left, run.dx), std::min(b.Top, run.dy), std::max(b.Right, run.dx + run.length),
              std::max(b.Bottom, run.dy + 1)};
  return b;
}

TGlyphSource& source() {
  static TGlyphSource installed;
  return installed;
}

// The texts drawn lately; the scene draws the same three labels on every
// redraw. Only the GUI thread draws.
std::deque<RenderedText>& cache() {
  static std::deque<RenderedText> entries;
  return entries;
}

TGlyphFont glyphFontOf(const TFont& font) {
  return TGlyphFont{font.Name.empty() ? std::string(kWindowFace) : font.Name, std::max(1, font.PixelHeight()),
                    font.Bold};
}

const RenderedText& rendered(const TFont& font, const std::string& text) {
  constexpr std::size_t kCapacity = 64;
  const TGlyphFont key = glyphFontOf(font);
  for (const RenderedText& entry : cache())
    if (entry.text == text && entry.font == key) return entry;
  if (cache().size() >= kCapacity) cache().pop_front();
  TGlyphMask mask = source() ? source()(key, text) : TGlyphMask{};
  const TRect bounds = boundsOf(mask);
  cache().push_back({key, text, std::move(mask), bounds});
  return cache().back();
}

int clampToInt(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void SetGlyphSource(TGlyphSource installed) {
  source() = std::move(installed);
  cache().clear();
}

int TCanvas::TextWidth(const std::string& text) const { return rendered(Font, text).mask.width; }

int TCanvas::TextHeight(const std::string& text) const { return rendered(Font, text).mask.height; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TBitmap& bmp = *bitmap_;
  const RenderedText& entry = rendered(Font, text);
  const TGlyphMask& r = entry.mask;
  // The solid brush paints the character cells first; the glyphs go on top
  // with their cell's top at y.
  fillClipped(TRect{x, y, clampToInt(i64{x} + r.width), clampToInt(i64{y} + r.height)},
              TBitmap::ToWord(Brush.Color));
  const std::uint32_t ink = TBitmap::ToWord(Font.Color);
  for (const TGlyphRun& run : r.runs) {
    const i64 row = i64{y} + run.dy;
    if (row < 0 || row >= bmp.Height()) continue;
    const i64 from = std::max<i64>(i64{x} + run.dx, 0);
    const i64 to = std::min<i64>(i64{x} + run.dx + run.length, bmp.Width());
    if (from < to) std::fill(bmp.Scanline(static_cast<int>(row)) + from, bmp.Scanline(static_cast<int>(row)) + to, ink);
  }
  const TRect& b = entry.bounds;
  changed({TStroke::Kind::kText,
           {x, y, TBitmap::ToWord(Brush.Color), ink, entry.font.pixelSize, entry.font.bold},
           entry.font.name + '\0' + text,
           TRect{clampToInt(i64{x} + b.Left), clampToInt(i64{y} + b.Top), clampToInt(i64{x} + b.Right),
                 clampToInt(i64{y} + b.Bottom)}});
}

}  // namespace platform
