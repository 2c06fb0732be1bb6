#include "platform/canvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace platform {
namespace {

using i64 = std::int64_t;

// Pixels compare by their RGB part only; the top byte of a word is padding.
inline bool sameRgb(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

// Fills n words with one value. With SSE2 it stores thirty-two words per
// step (the loop's own count and test then cost less than the stores); a
// plain element loop stays scalar at -O2, and memset, which would do for
// colours of four equal bytes only, is no faster on a picture this size.
void fillWords(std::uint32_t* p, std::size_t n, std::uint32_t value) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  auto put = [v](std::uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); };
  for (; n >= 32; n -= 32, p += 32) {
    put(p), put(p + 4), put(p + 8), put(p + 12), put(p + 16), put(p + 20), put(p + 24), put(p + 28);
  }
  for (; n >= 4; n -= 4, p += 4) put(p);
#else
  std::uint32_t block[8];
  for (std::uint32_t& word : block) word = value;
  for (; n >= 8; n -= 8, p += 8) std::memcpy(p, block, sizeof block);
#endif
  for (; n > 0; --n) *p++ = value;
}

// The first index in [i, end) whose pixel has (Equal) or has not (!Equal)
// the RGB value of key; end when there is none. With SSE2 it tests sixteen
// pixels per step: the flood fill spends most of its time in these runs.
template <bool Equal>
int findFirst(const std::uint32_t* px, int i, int end, std::uint32_t key) {
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i want = _mm_set1_epi32(static_cast<int>(key & 0x00FFFFFFu));
  // All ones in the lanes whose pixel has the key's RGB value.
  auto same = [&](int at) {
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + at)), mask), want);
  };
  // Thirty-two pixels per test while nothing is found, then four at a time.
  // Looking for the key, any lane that matches ends the run; looking for
  // another colour, any lane that does not.
  auto found = [&](int at) {
    if constexpr (Equal) {
      const __m128i a = _mm_or_si128(_mm_or_si128(same(at), same(at + 4)), _mm_or_si128(same(at + 8), same(at + 12)));
      const __m128i b =
          _mm_or_si128(_mm_or_si128(same(at + 16), same(at + 20)), _mm_or_si128(same(at + 24), same(at + 28)));
      return _mm_movemask_epi8(_mm_or_si128(a, b)) != 0;
    } else {
      const __m128i a = _mm_and_si128(_mm_and_si128(same(at), same(at + 4)), _mm_and_si128(same(at + 8), same(at + 12)));
      const __m128i b =
          _mm_and_si128(_mm_and_si128(same(at + 16), same(at + 20)), _mm_and_si128(same(at + 24), same(at + 28)));
      return _mm_movemask_epi8(_mm_and_si128(a, b)) != 0xFFFF;
    }
  };
  for (; i + 32 <= end; i += 32)
    if (found(i)) break;
  for (; i + 4 <= end; i += 4) {
    const int lanes = _mm_movemask_ps(_mm_castsi128_ps(same(i))) ^ (Equal ? 0 : 0xF);
    if (lanes != 0) return i + __builtin_ctz(static_cast<unsigned>(lanes));
  }
#endif
  for (; i < end; ++i)
    if (sameRgb(px[i], key) == Equal) return i;
  return end;
}

// Span filling: each span is grown to the whole run between its bounding
// pixels, painted, and the rows above and below are scanned for runs that
// continue the region. A span never rescans the part of the row it came
// from that its parent span covered, so most pixels are read once.
// Returns the bounds of the painted pixels.
template <bool Border>
TRect spanFill(TBitmap& bmp, int x, int y, std::uint32_t key, std::uint32_t fill) {
  // A pixel belongs to the region when it is not the border colour (border
  // mode) or is the surface colour (surface mode).
  auto inside = [key](std::uint32_t p) { return sameRgb(p, key) != Border; };

  if (!bmp.Contains(x, y) || !inside(bmp.Scanline(y)[x])) return {};
  if (!Border && sameRgb(key, fill)) return {};  // the surface would not change
  TRect painted{x, y, x + 1, y + 1};

  const int w = bmp.Width(), h = bmp.Height();
  // Painted pixels may look like unpainted region pixels (the brush colour
  // may already be there), so painted spans are marked apart, one bit per
  // pixel. Spans are whole runs, so one bit tells whether a run is done.
  // The bits and the stack are kept from fill to fill, the bits all clear in
  // between: clearing only the rows that a fill painted costs less than
  // zeroing a whole picture's worth of bits for every fill.
  const std::size_t stride = (static_cast<std::size_t>(w) + 31) / 32;
  thread_local std::vector<std::uint32_t> done;
  if (done.size() < stride * h) done.resize(stride * h, 0);
  struct ClearAfter {  // also when a push fails for want of memory
    std::vector<std::uint32_t>& bits;
    const TRect& rows;
    std::size_t stride;
    ~ClearAfter() {
      fillWords(bits.data() + rows.Top * stride, static_cast<std::size_t>(rows.Bottom - rows.Top) * stride, 0);
    }
  } clearAfter{done, painted, stride};
  auto isDone = [&](int row, int col) { return (done[row * stride + (col >> 5)] >> (col & 31)) & 1u; };
  auto markDone = [&](int row, int l, int r) {
    std::uint32_t* bits = done.data() + row * stride;
    const int wl = l >> 5, wr = r >> 5;
    const std::uint32_t first = ~std::uint32_t{0} << (l & 31), last = ~std::uint32_t{0} >> (31 - (r & 31));
    if (wl == wr) {
      bits[wl] |= first & last;
      return;
    }
    bits[wl] |= first;
    fillWords(bits + wl + 1, static_cast<std::size_t>(wr - wl - 1), ~std::uint32_t{0});
    bits[wr] |= last;
  };

  // A known run [a, b] of region pixels in row y, found while scanning from
  // the span [pl, pr] of row from (from == y for the first seed).
  struct Span {
    int y, a, b, from, pl, pr;
  };
  thread_local std::vector<Span> stack;
  stack.clear();
  stack.push_back({y, x, x, y, 1, 0});

  // Pushes every run of region pixels of row `row` within [l, r] that is not
  // painted yet, as a child of the span [pl, pr] of row `from`.
  auto scan = [&](int row, int l, int r, int from, int pl, int pr) {
    const std::uint32_t* px = bmp.Scanline(row);
    int i = l;
    while (i <= r) {
      i = findFirst<!Border>(px, i, r + 1, key);  // the next region pixel
      if (i > r) break;
      const int a = i;
      i = findFirst<Border>(px, i, r + 1, key);  // the end of its run
      if (!isDone(row, a)) stack.push_back({row, a, i - 1, from, pl, pr});
    }
  };

  while (!stack.empty()) {
    const Span s = stack.back();
    stack.pop_back();
    if (isDone(s.y, s.a)) continue;
    std::uint32_t* px = bmp.Scanline(s.y);
    int l = s.a, r = s.b;
    while (l > 0 && inside(px[l - 1])) --l;
    r = findFirst<Border>(px, r + 1, w, key) - 1;
    fillWords(px + l, static_cast<std::size_t>(r - l + 1), fill);
    markDone(s.y, l, r);
    painted = painted.united(TRect{l, s.y, r + 1, s.y + 1});

    const int d = s.y - s.from;  // the direction the fill came in, or 0
    for (int next : {s.y - 1, s.y + 1}) {
      if (next < 0 || next >= h) continue;
      if (d == 0 || next == s.y + d) {
        scan(next, l, r, s.y, l, r);
      } else {
        // Back toward the parent: only beyond the parent span's ends.
        if (l < s.pl) scan(next, l, std::min(r, s.pl - 1), s.y, l, r);
        if (r > s.pr) scan(next, std::max(l, s.pr + 1), r, s.y, l, r);
      }
    }
  }
  return painted;
}

}  // namespace

// ---- TBitmap ---------------------------------------------------------------

TBitmap::TBitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0xFFFFFFFFu) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

TColor TBitmap::Pixel(int x, int y) const {
  assert(Contains(x, y) && "TBitmap::Pixel outside the bitmap; PixelOr names a colour for outside");
  return FromWord(Scanline(y)[x]);
}

TColor TBitmap::PixelOr(int x, int y, TColor outside) const { return Contains(x, y) ? Pixel(x, y) : outside; }

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (Contains(x, y)) Scanline(y)[x] = ToWord(color);
}

std::uint32_t TBitmap::ToWord(TColor color) {
  color = ColorToRGB(color);
  return 0xFF000000u | (static_cast<std::uint32_t>(color.red()) << 16) |
         (static_cast<std::uint32_t>(color.green()) << 8) | static_cast<std::uint32_t>(color.blue());
}

TColor TBitmap::FromWord(std::uint32_t word) {
  return RGB(static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
             static_cast<int>(word & 0xFF));
}

// ---- TFont -----------------------------------------------------------------

int TFont::PixelHeight() const {
  // Size * 96 / 72 rounded to nearest, halves away from zero.
  const i64 scaled = static_cast<i64>(Size) * 96;
  return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72));
}

// ---- TCanvas ---------------------------------------------------------------

TCanvas::TCanvas(TBitmap& bitmap) : bitmap_(&bitmap), changes_(TRect{0, 0, bitmap.Width(), bitmap.Height()}) {}

TRect TCanvas::TakeChangedRect() { return changes_.TakeChanged(); }

void TCanvas::changed(TStroke stroke) {
  const TRect whole{0, 0, bitmap_->Width(), bitmap_->Height()};
  stroke.box = stroke.box.intersected(whole);
  if (stroke.box.isEmpty()) stroke.box = TRect{};
  const bool startsOver = stroke.kind == TStroke::Kind::kFill && stroke.box == whole;
  changes_.Record(std::move(stroke), startsOver);
  if (OnChange) OnChange();
}

void TCanvas::fillClipped(const TRect& rect, std::uint32_t word) {
  TBitmap& bmp = *bitmap_;
  const auto [left, top, right, bottom] = rect.intersected(TRect{0, 0, bmp.Width(), bmp.Height()});
  if (left >= right || top >= bottom) return;
  if (left == 0 && right == bmp.Width()) {  // whole rows: one run
    fillWords(bmp.Scanline(top), static_cast<std::size_t>(bottom - top) * bmp.Width(), word);
    return;
  }
  for (int y = top; y < bottom; ++y) fillWords(bmp.Scanline(y) + left, static_cast<std::size_t>(right - left), word);
}

void TCanvas::FillRect(const TRect& rect) {
  const std::uint32_t word = TBitmap::ToWord(Brush.Color);
  fillClipped(rect, word);
  changed({TStroke::Kind::kFill, {rect.Left, rect.Top, rect.Right, rect.Bottom, word}, {}, rect});
}

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
  TBitmap& bmp = *bitmap_;
  const i64 x0 = penPos_.x, y0 = penPos_.y;
  const i64 x1 = x, y1 = y;
  penPos_ = TPoint{x, y};
  const std::uint32_t word = TBitmap::ToWord(Pen.Color);
  const i64 w = bmp.Width(), h = bmp.Height();
  // The pixels lie between the two ends.
  const TStroke stroke{TStroke::Kind::kLine, {x0, y0, x1, y1, word}, {},
                       TRect{static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
                             static_cast<int>(std::min<i64>(std::max(x0, x1) + 1, INT32_MAX)),
                             static_cast<int>(std::min<i64>(std::max(y0, y1) + 1, INT32_MAX))}};

  if (y0 == y1 || x0 == x1) {
    // A straight run, start included, end excluded: [lo, hi) along its axis.
    const bool horizontal = (y0 == y1);
    const i64 a = horizontal ? x0 : y0, b = horizontal ? x1 : y1;
    i64 lo = a < b ? a : b + 1;
    i64 hi = a < b ? b : a + 1;
    const i64 fixed = horizontal ? y0 : x0;
    const i64 extent = horizontal ? w : h;
    const i64 across = horizontal ? h : w;
    lo = std::max<i64>(lo, 0);
    hi = std::min<i64>(hi, extent);
    if (fixed >= 0 && fixed < across && lo < hi) {
      if (horizontal) {
        std::uint32_t* row = bmp.Scanline(static_cast<int>(fixed));
        fillWords(row + lo, static_cast<std::size_t>(hi - lo), word);
      } else {
        for (i64 row = lo; row < hi; ++row) bmp.Scanline(static_cast<int>(row))[fixed] = word;
      }
    }
    changed(stroke);
    return;
  }

  // A slanted line: one pixel for each step t = 0 .. major-1 along the longer
  // axis; the shorter axis's offset is round(t * minor / major) with exact
  // halves kept back toward the start, i.e. ceil((2*t*minor - major) / (2*major)).
  const i64 dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const i64 major = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  const i64 minor = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
  const i64 majorStep = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  const i64 minorStep = xMajor ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
  const i64 majorStart = xMajor ? x0 : y0;
  const i64 minorStart = xMajor ? y0 : x0;
  const i64 majorExtent = xMajor ? w : h;
  const i64 minorExtent = xMajor ? h : w;

  // Clip along the major axis exactly; the minor axis is checked per pixel
  // (at most one bitmap side's worth of steps remain).
  i64 tFirst = 0, tLast = major - 1;
  if (majorStep > 0) {
    tFirst = std::max(tFirst, -majorStart);
    tLast = std::min(tLast, majorExtent - 1 - majorStart);
  } else {
    tFirst = std::max(tFirst, majorStart - (majorExtent - 1));
    tLast = std::min(tLast, majorStart);
  }
  if (tFirst <= tLast) {
    // offset = ceil(num / den) kept as offset*den - num = rem, 0 <= rem < den.
    const i64 den = 2 * major;
    const __int128 num = static_cast<__int128>(2 * tFirst) * minor - major;
    __int128 q = -num / den;  // floor(-num / den), den > 0
    if ((-num) % den != 0 && -num < 0) --q;
    i64 offset = static_cast<i64>(-q);
    i64 rem = static_cast<i64>(static_cast<__int128>(offset) * den - num);
    // When both ends lie inside across the major axis, so does every pixel
    // between them: then no pixel needs a test of its own.
    const i64 minorEnd = minorStart + minorStep * minor;
    if (std::min(minorStart, minorEnd) >= 0 && std::max(minorStart, minorEnd) < minorExtent) {
      const std::ptrdiff_t row = bmp.Width();
      const std::ptrdiff_t alongMajor = xMajor ? majorStep : majorStep * row;
      const std::ptrdiff_t alongMinor = xMajor ? minorStep * row : minorStep;
      const i64 a = majorStart + majorStep * tFirst, b = minorStart + minorStep * offset;
      std::uint32_t* const bits = bmp.Bits();
      std::ptrdiff_t at = xMajor ? b * row + a : a * row + b;
      for (i64 t = tFirst; t <= tLast; ++t, at += alongMajor) {
        bits[at] = word;
        rem -= 2 * minor;
        if (rem < 0) {
          at += alongMinor;
          rem += den;
        }
      }
      changed(stroke);
      return;
    }
    for (i64 t = tFirst; t <= tLast; ++t) {
      const i64 a = majorStart + majorStep * t;
      const i64 b = minorStart + minorStep * offset;
      if (b >= 0 && b < minorExtent) {
        if (xMajor)
          bmp.Scanline(static_cast<int>(b))[a] = word;
        else
          bmp.Scanline(static_cast<int>(a))[b] = word;
      }
      rem -= 2 * minor;
      if (rem < 0) {
        ++offset;
        rem += den;
      }
    }
  }
  changed(stroke);
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  const std::uint32_t key = TBitmap::ToWord(color), fill = TBitmap::ToWord(Brush.Color);
  const TRect painted = style == TFillStyle::fsBorder ? spanFill<true>(*bitmap_, x, y, key, fill)
                                                      : spanFill<false>(*bitmap_, x, y, key, fill);
  changed({TStroke::Kind::kFloodFill, {x, y, key, style == TFillStyle::fsBorder, fill}, {}, painted});
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  TBitmap& bmp = *bitmap_;
  const i64 w = static_cast<i64>(x2) - x1;
  const i64 h = static_cast<i64>(y2) - y1;
  // Rows of the box that are visible; columns are clipped per row.
  const i64 jFirst = std::max<i64>(0, -static_cast<i64>(y1));
  const i64 jLast = std::min<i64>(h - 1, static_cast<i64>(bmp.Height()) - 1 - y1);
  const std::uint32_t penWord = TBitmap::ToWord(Pen.Color);
  const std::uint32_t brushWord = TBitmap::ToWord(Brush.Color);
  const TStroke stroke{TStroke::Kind::kEllipse,
                       {x1, y1, x2, y2, penWord, brushWord},
                       {},
                       TRect{x1, y1, x2, y2}};
  if (w <= 0 || h <= 0 || jFirst > jLast || x2 <= 0 || x1 >= bmp.Width()) {
    changed(stroke);
    return;
  }

  // Row j of the box covers the columns l(j) .. w-1-l(j) (box-relative): the
  // pixels whose centres lie inside the ellipse through the box's edges,
  //   (2i+1-w)^2 h^2 + (2j+1-h)^2 w^2 <= w^2 h^2,
  // and always the whole middle row(s), so the ellipse reaches all four sides
  // of the box however thin it is. Rows mirror each other by construction.
  // The first guess of each row's span; the exact integer test below settles it.
  const double W = static_cast<double>(w), H = static_cast<double>(h);
  // Tested as a^2 h^2 <= (h^2 - b^2) w^2, which cannot overflow for boxes
  // as large as the int range allows.
  using u128 = unsigned __int128;
  const u128 w2 = static_cast<u128>(w) * static_cast<std::uint64_t>(w);
  const u128 h2 = static_cast<u128>(h) * static_cast<std::uint64_t>(h);
  auto insideAt = [&](i64 i, i64 j) {
    const i64 sa = 2 * i + 1 - w, sb = 2 * j + 1 - h;
    const u128 a = static_cast<std::uint64_t>(sa < 0 ? -sa : sa);
    const u128 b = static_cast<std::uint64_t>(sb < 0 ? -sb : sb);
    return a * a * h2 <= (h2 - b * b) * w2;
  };
  auto spanLeft = [&](i64 j) -> i64 {  // l(j); a value > (w-1)/2 means the row is empty
    if (j < 0 || j >= h) return w;
    if (2 * j + 1 == h || 2 * j + 2 == h || 2 * j == h) return 0;
    const double dy = static_cast<double>(2 * j + 1 - h) / H;
    const double half = W * std::sqrt(std::max(0.0, 1.0 - dy * dy)) / 2;
    i64 l = static_cast<i64>(std::ceil((W - 1) / 2 - half));
    l = std::clamp<i64>(l, 0, (w - 1) / 2 + 1);
    while (l > 0 && insideAt(l - 1, j)) --l;
    while (l <= (w - 1) / 2 && !insideAt(l, j)) ++l;
    // The middle column(s) reach every row.
    return std::min(l, (w - 1) / 2);
  };

  const i64 bmpW = bmp.Width();
  // Paints box-relative columns [a, b] of a bitmap row, clipped.
  auto paint = [&](std::uint32_t* row, i64 a, i64 b, std::uint32_t word) {
    a = std::max<i64>(a + x1, 0);
    b = std::min<i64>(b + x1, bmpW - 1);
    if (a <= b) fillWords(row + a, static_cast<std::size_t>(b - a + 1), word);
  };

  i64 above = spanLeft(jFirst - 1), here = spanLeft(jFirst);
  for (i64 j = jFirst; j <= jLast; ++j) {
    const i64 below = spanLeft(j + 1);
    std::uint32_t* row = bmp.Scanline(static_cast<int>(y1 + j));
    const i64 l = here, r = w - 1 - here;
    // A pixel of the row is inside when both vertical neighbours are in the
    // ellipse and it is not the row's first or last; the rest is outline.
    const i64 innerL = std::max({l + 1, above, below});
    const i64 innerR = std::min({r - 1, w - 1 - above, w - 1 - below});
    if (innerL <= innerR) {
      paint(row, l, innerL - 1, penWord);
      paint(row, innerL, innerR, brushWord);
      paint(row, innerR + 1, r, penWord);
    } else {
      paint(row, l, r, penWord);
    }
    above = here;
    here = below;
  }
  changed(stroke);
}

// ---- TextOut ---------------------------------------------------------------
// Glyphs are drawn without antialiasing, so each pixel is either glyph or
// not, and a text's glyph pixels do not depend on where it is drawn. Each
// text is therefore asked of the glyph source once, as a mask of pixel runs,
// and every TextOut then paints those runs in the font colour on the bitmap
// itself, clipped like the other primitives. That keeps the toolkit's painter
// out of every redraw (it cost more than the labels' pixels).

namespace {

TGlyphFont glyphFontOf(const TFont& font) {
  return TGlyphFont{font.Name.empty() ? std::string(kWindowFace) : font.Name, std::max(1, font.PixelHeight()),
                    font.Bold};
}

int clampToInt(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int TCanvas::TextWidth(const std::string& text) const { return GlyphsOf(glyphFontOf(Font), text).mask.width; }

int TCanvas::TextHeight(const std::string& text) const { return GlyphsOf(glyphFontOf(Font), text).mask.height; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TBitmap& bmp = *bitmap_;
  const TGlyphFont font = glyphFontOf(Font);
  const TGlyphText& glyphs = GlyphsOf(font, text);
  const TGlyphMask& r = glyphs.mask;
  // The solid brush paints the character cells first; the glyphs go on top
  // with their cell's top at y.
  const std::uint32_t background = TBitmap::ToWord(Brush.Color);
  fillClipped(TRect{x, y, clampToInt(i64{x} + r.width), clampToInt(i64{y} + r.height)}, background);
  const std::uint32_t ink = TBitmap::ToWord(Font.Color);
  for (const TGlyphRun& run : r.runs) {
    const i64 row = i64{y} + run.dy;
    if (row < 0 || row >= bmp.Height()) continue;
    const i64 from = std::max<i64>(i64{x} + run.dx, 0);
    const i64 to = std::min<i64>(i64{x} + run.dx + run.length, bmp.Width());
    if (from < to) fillWords(bmp.Scanline(static_cast<int>(row)) + from, static_cast<std::size_t>(to - from), ink);
  }
  const TRect& b = glyphs.bounds;
  changed({TStroke::Kind::kText,
           {x, y, background, ink, font.pixelSize, font.bold},
           font.name + '\0' + text,
           TRect{clampToInt(i64{x} + b.Left), clampToInt(i64{y} + b.Top), clampToInt(i64{x} + b.Right),
                 clampToInt(i64{y} + b.Bottom)}});
}

}  // namespace platform
