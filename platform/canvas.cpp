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
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace platform {

// A run of pixels that a flood fill painted: row y, columns [left, right).
struct TFillRun {
  int y, left, right;
};

namespace {

using i64 = std::int64_t;

// Pixels compare by their RGB part only; the top byte of a word is padding.
// An index names one colour of its palette, each colour once.
inline bool sameRgb(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }
inline bool sameRgb(std::uint8_t a, std::uint8_t b) { return a == b; }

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
void fillWords(std::uint8_t* p, std::size_t n, std::uint8_t value) { std::memset(p, value, n); }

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

template <bool Equal>
int findFirst(const std::uint8_t* px, int i, int end, std::uint8_t key) {
#if defined(__SSE2__)
  const __m128i want = _mm_set1_epi8(static_cast<char>(key));
  for (; i + 16 <= end; i += 16) {
    const int lanes = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)), want)) ^
                      (Equal ? 0 : 0xFFFF);
    if (lanes != 0) return i + __builtin_ctz(static_cast<unsigned>(lanes));
  }
#endif
  for (; i < end; ++i)
    if ((px[i] == key) == Equal) return i;
  return end;
}

// The pixels a primitive paints on: the bitmap's words, read and written
// without telling anyone (the canvas is the one painting).
// P is a pixel as kept: a word, or an index into the palette.
template <typename P>
struct Surface {
  P* bits;
  int width, height, stride;
  P* row(int y) const { return bits + static_cast<std::size_t>(y) * stride; }
};

// Span filling: each span is grown to the whole run between its bounding
// pixels, painted, and the rows above and below are scanned for runs that
// continue the region. A span never rescans the part of the row it came
// from that its parent span covered, so most pixels are read once.
// Every painted run goes to `runs`; returns the bounds of the painted pixels.
template <bool Border, typename P>
TRect spanFill(const Surface<P>& bmp, int x, int y, P key, P fill, std::vector<TFillRun>& runs) {
  // A pixel belongs to the region when it is not the border colour (border
  // mode) or is the surface colour (surface mode).
  auto inside = [key](P p) { return sameRgb(p, key) != Border; };

  const int w = bmp.width, h = bmp.height;
  if (x < 0 || y < 0 || x >= w || y >= h || !inside(bmp.row(y)[x])) return {};
  if (!Border && sameRgb(key, fill)) return {};  // the surface would not change
  TRect painted{x, y, x + 1, y + 1};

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
    const P* px = bmp.row(row);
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
    P* px = bmp.row(s.y);
    int l = s.a, r = s.b;
    while (l > 0 && inside(px[l - 1])) --l;
    r = findFirst<Border>(px, r + 1, w, key) - 1;
    fillWords(px + l, static_cast<std::size_t>(r - l + 1), fill);
    markDone(s.y, l, r);
    runs.push_back({s.y, l, r + 1});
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

// Fills the part of rect inside clip (which lies inside the surface).
template <typename P>
void fillClipped(const Surface<P>& bmp, const TRect& clip, const TRect& rect, P word) {
  const auto [left, top, right, bottom] = rect.intersected(clip);
  if (left >= right || top >= bottom) return;
  if (left == 0 && right == bmp.width) {  // whole rows: one run (with the padding between them)
    fillWords(bmp.row(top), static_cast<std::size_t>(bottom - top - 1) * bmp.stride + bmp.width, word);
    return;
  }
  for (int y = top; y < bottom; ++y) fillWords(bmp.row(y) + left, static_cast<std::size_t>(right - left), word);
}

// LineTo's pixels from (x0, y0) to (x1, y1), inside clip.
template <typename P>
void paintLine(const Surface<P>& bmp, const TRect& clip, i64 x0, i64 y0, i64 x1, i64 y1, P word) {
  if (y0 == y1 || x0 == x1) {
    // A straight run, start included, end excluded: [lo, hi) along its axis.
    const bool horizontal = (y0 == y1);
    const i64 a = horizontal ? x0 : y0, b = horizontal ? x1 : y1;
    i64 lo = a < b ? a : b + 1;
    i64 hi = a < b ? b : a + 1;
    const i64 fixed = horizontal ? y0 : x0;
    lo = std::max<i64>(lo, horizontal ? clip.Left : clip.Top);
    hi = std::min<i64>(hi, horizontal ? clip.Right : clip.Bottom);
    const bool across = horizontal ? fixed >= clip.Top && fixed < clip.Bottom : fixed >= clip.Left && fixed < clip.Right;
    if (across && lo < hi) {
      if (horizontal) {
        fillWords(bmp.row(static_cast<int>(fixed)) + lo, static_cast<std::size_t>(hi - lo), word);
      } else {
        for (i64 row = lo; row < hi; ++row) bmp.row(static_cast<int>(row))[fixed] = word;
      }
    }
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
  const i64 majorLo = xMajor ? clip.Left : clip.Top, majorHi = xMajor ? clip.Right : clip.Bottom;
  const i64 minorLo = xMajor ? clip.Top : clip.Left, minorHi = xMajor ? clip.Bottom : clip.Right;

  // Clip along the major axis exactly; the minor axis is checked per pixel
  // (at most one clip side's worth of steps remain).
  i64 tFirst = 0, tLast = major - 1;
  if (majorStep > 0) {
    tFirst = std::max(tFirst, majorLo - majorStart);
    tLast = std::min(tLast, majorHi - 1 - majorStart);
  } else {
    tFirst = std::max(tFirst, majorStart - (majorHi - 1));
    tLast = std::min(tLast, majorStart - majorLo);
  }
  if (tFirst > tLast) return;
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
  if (std::min(minorStart, minorEnd) >= minorLo && std::max(minorStart, minorEnd) < minorHi) {
    const std::ptrdiff_t row = bmp.stride;
    const std::ptrdiff_t alongMajor = xMajor ? majorStep : majorStep * row;
    const std::ptrdiff_t alongMinor = xMajor ? minorStep * row : minorStep;
    const i64 a = majorStart + majorStep * tFirst, b = minorStart + minorStep * offset;
    P* const bits = bmp.bits;
    std::ptrdiff_t at = xMajor ? b * row + a : a * row + b;
    for (i64 t = tFirst; t <= tLast; ++t, at += alongMajor) {
      bits[at] = word;
      rem -= 2 * minor;
      if (rem < 0) {
        at += alongMinor;
        rem += den;
      }
    }
    return;
  }
  for (i64 t = tFirst; t <= tLast; ++t) {
    const i64 a = majorStart + majorStep * t;
    const i64 b = minorStart + minorStep * offset;
    if (b >= minorLo && b < minorHi) {
      if (xMajor)
        bmp.row(static_cast<int>(b))[a] = word;
      else
        bmp.row(static_cast<int>(a))[b] = word;
    }
    rem -= 2 * minor;
    if (rem < 0) {
      ++offset;
      rem += den;
    }
  }
}

// The ellipse inscribed in (x1, y1)-(x2, y2), inside clip.
template <typename P>
void paintEllipse(const Surface<P>& bmp, const TRect& clip, i64 x1, i64 y1, i64 x2, i64 y2, P penWord, P brushWord) {
  const i64 w = x2 - x1;
  const i64 h = y2 - y1;
  // Rows of the box that are visible; columns are clipped per row.
  const i64 jFirst = std::max<i64>(0, clip.Top - y1);
  const i64 jLast = std::min<i64>(h - 1, clip.Bottom - 1 - y1);
  if (w <= 0 || h <= 0 || jFirst > jLast || x2 <= clip.Left || x1 >= clip.Right) return;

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

  // Paints box-relative columns [a, b] of a bitmap row, clipped.
  auto paint = [&](P* row, i64 a, i64 b, P word) {
    a = std::max<i64>(a + x1, clip.Left);
    b = std::min<i64>(b + x1, clip.Right - 1);
    if (a <= b) fillWords(row + a, static_cast<std::size_t>(b - a + 1), word);
  };

  i64 above = spanLeft(jFirst - 1), here = spanLeft(jFirst);
  for (i64 j = jFirst; j <= jLast; ++j) {
    const i64 below = spanLeft(j + 1);
    P* row = bmp.row(static_cast<int>(y1 + j));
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
}

int clampToInt(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

// A text's cells in the brush colour, then its glyph runs in the font
// colour, the first cell's top-left corner at (x, y), inside clip.
template <typename P>
void paintText(const Surface<P>& bmp, const TRect& clip, i64 x, i64 y, const TGlyphMask& r, P background, P ink) {
  fillClipped(bmp, clip,
              TRect{clampToInt(x), clampToInt(y), clampToInt(x + r.width), clampToInt(y + r.height)}, background);
  for (const TGlyphRun& run : r.runs) {
    const i64 row = y + run.dy;
    if (row < clip.Top || row >= clip.Bottom) continue;
    const i64 from = std::max<i64>(x + run.dx, clip.Left);
    const i64 to = std::min<i64>(x + run.dx + run.length, clip.Right);
    if (from < to) fillWords(bmp.row(static_cast<int>(row)) + from, static_cast<std::size_t>(to - from), ink);
  }
}

bool sameGlyphs(const TGlyphText* a, const TGlyphText* b) {
  if (a == b) return true;
  if (!a || !b || a->mask.width != b->mask.width || a->mask.height != b->mask.height ||
      a->mask.runs.size() != b->mask.runs.size())
    return false;
  for (std::size_t i = 0; i < a->mask.runs.size(); ++i) {
    const TGlyphRun &p = a->mask.runs[i], &q = b->mask.runs[i];
    if (p.dy != q.dy || p.dx != q.dx || p.length != q.length) return false;
  }
  return true;
}

// Operations recorded and not painted beyond this many are painted at once,
// so a picture drawn without starting over that nobody reads keeps no more.
constexpr std::size_t kMaxRecorded = 1024;
// A picture drawn without ever starting over keeps this many of its
// operations; then its start counts as unknown.
constexpr std::size_t kMaxPainted = 1024;

}  // namespace

// One recorded operation: its stroke (kind, inputs, the box it may paint),
// the glyphs of a text, and the runs that a flood fill painted when it last
// ran, which stay true as long as every operation before it is the same.
struct TCanvas::Op {
  explicit Op(TStroke drawn = {}) : stroke(std::move(drawn)) {}

  TStroke stroke;
  bool startsOver = false;  // a fill of every pixel in one colour
  std::shared_ptr<const TGlyphText> glyphs;
  std::vector<TFillRun> runs;

  bool SameAs(const Op& other) const {
    return stroke.SameAs(other.stroke) &&
           (stroke.kind != TStroke::Kind::kText || sameGlyphs(glyphs.get(), other.glyphs.get()));
  }
};

// ---- TBitmap ---------------------------------------------------------------

namespace {
int strideOf(int width) { return (width + 3) & ~3; }  // rows of whole words, for the toolkits that show them
}  // namespace

TBitmap::TBitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  stride_ = strideOf(width_);
  indices_.assign(static_cast<std::size_t>(stride_) * height_, 0);
  palette_.assign(1, 0xFFFFFFFFu);
}

TBitmap::TBitmap(const TBitmap& other) : width_(other.width_), height_(other.height_) {
  other.settle();
  stride_ = other.stride_;
  indices_ = other.indices_;
  palette_ = other.palette_;
  words_ = other.words_;
}

TBitmap::TBitmap(TBitmap&& other) noexcept : width_(other.width_), height_(other.height_) {
  other.settle();
  stride_ = other.stride_;
  indices_ = std::move(other.indices_);
  palette_ = std::move(other.palette_);
  words_ = std::move(other.words_);
  other.indices_.clear();
  other.palette_.clear();
  other.words_.clear();
  other.width_ = other.height_ = other.stride_ = 0;
  ++other.version_;
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  other.settle();
  written();
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  indices_ = other.indices_;
  palette_ = other.palette_;
  words_ = other.words_;
  return *this;
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this == &other) return *this;
  other.settle();
  written();
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  indices_ = std::move(other.indices_);
  palette_ = std::move(other.palette_);
  words_ = std::move(other.words_);
  other.indices_.clear();
  other.palette_.clear();
  other.words_.clear();
  other.width_ = other.height_ = other.stride_ = 0;
  ++other.version_;
  return *this;
}

TBitmap::~TBitmap() {
  // A canvas that outlives its bitmap has nothing left to paint on.
  if (pending_) pending_->recorded_.clear();
}

void TBitmap::settlePending() const { pending_->settle(); }

TColor TBitmap::Pixel(int x, int y) const {
  assert(Contains(x, y) && "TBitmap::Pixel outside the bitmap; PixelOr names a colour for outside");
  settle();
  const std::size_t at = static_cast<std::size_t>(y) * stride_ + x;
  return FromWord(Indexed() ? palette_[indices_[at]] : words_[at]);
}

TColor TBitmap::PixelOr(int x, int y, TColor outside) const { return Contains(x, y) ? Pixel(x, y) : outside; }

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (!Contains(x, y)) return;
  written();
  const std::uint32_t word = ToWord(color);
  const std::size_t at = static_cast<std::size_t>(y) * stride_ + x;
  if (makeRoom(&word, 1))
    indices_[at] = indexOf(word);
  else
    words_[at] = word;
}

bool TBitmap::SamePixels(const TBitmap& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (WordAt(x, y) != other.WordAt(x, y)) return false;
  return true;
}

std::uint8_t TBitmap::indexOf(std::uint32_t word) const {
  const auto found = std::find(palette_.begin(), palette_.end(), word);
  assert(found != palette_.end());
  return static_cast<std::uint8_t>(found - palette_.begin());
}

bool TBitmap::makeRoom(const std::uint32_t* words, int n) {
  if (!Indexed()) return false;
  auto missing = [&] {
    std::size_t count = 0;
    for (int i = 0; i < n; ++i)
      if (std::find(palette_.begin(), palette_.end(), words[i]) == palette_.end() &&
          std::find(words, words + i, words[i]) == words + i)
        ++count;
    return count;
  };
  if (palette_.size() + missing() > 256) compactPalette(words, n);
  if (palette_.size() + missing() > 256) {
    widen();
    return false;
  }
  for (int i = 0; i < n; ++i)
    if (std::find(palette_.begin(), palette_.end(), words[i]) == palette_.end()) palette_.push_back(words[i]);
  return true;
}

// Keeps the colours that some pixel has, and those about to be painted.
void TBitmap::compactPalette(const std::uint32_t* keep, int n) {
  bool used[256] = {};
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(y) * stride_;
    for (int x = 0; x < width_; ++x) used[row[x]] = true;
  }
  std::vector<std::uint32_t> kept;
  std::uint8_t to[256] = {};
  for (std::size_t i = 0; i < palette_.size(); ++i)
    if (used[i] || std::find(keep, keep + n, palette_[i]) != keep + n) {
      to[i] = static_cast<std::uint8_t>(kept.size());
      kept.push_back(palette_[i]);
    }
  for (std::uint8_t& index : indices_) index = to[index];
  palette_ = std::move(kept);
}

void TBitmap::widen() {
  std::vector<std::uint32_t> words(indices_.size());
  for (std::size_t i = 0; i < indices_.size(); ++i) words[i] = palette_[indices_[i]];
  words_ = std::move(words);
  indices_.clear();
  palette_.clear();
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

// ---- TCanvas: recording ----------------------------------------------------

TCanvas::TCanvas(TBitmap& bitmap) : bitmap_(&bitmap), changes_(TRect{0, 0, bitmap.Width(), bitmap.Height()}) {}

TCanvas::~TCanvas() {
  if (recorded_.empty()) return;  // also when the bitmap went first
  try {
    settle();
  } catch (...) {  // for want of memory the pixels stay as they were
    bitmap_->pending_ = nullptr;
  }
}

TRect TCanvas::TakeChangedRect() {
  settle();
  return changes_.TakeChanged();
}

void TCanvas::record(Op op) {
  TBitmap& bmp = *bitmap_;
  // Another canvas's operations on the same bitmap came first.
  if (bmp.pending_ && bmp.pending_ != this) bmp.pending_->settle();
  const TRect whole{0, 0, bmp.Width(), bmp.Height()};
  TStroke& stroke = op.stroke;
  stroke.box = stroke.box.intersected(whole);
  if (stroke.box.isEmpty()) stroke.box = TRect{};
  op.startsOver = stroke.kind == TStroke::Kind::kFill && stroke.box == whole;
  // What was recorded before a fill of every pixel leaves no trace: redraws
  // made one after another without a read keep one picture's operations.
  if (op.startsOver) recorded_.clear();
  recorded_.push_back(std::move(op));
  bmp.pending_ = this;
  if (recorded_.size() >= kMaxRecorded) settle();
  if (OnChange) OnChange();
}

void TCanvas::FillRect(const TRect& rect) {
  const std::uint32_t word = TBitmap::ToWord(Brush.Color);
  record(Op(TStroke{TStroke::Kind::kFill, {rect.Left, rect.Top, rect.Right, rect.Bottom, word}, {}, rect}));
}

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
  const i64 x0 = penPos_.x, y0 = penPos_.y;
  const i64 x1 = x, y1 = y;
  penPos_ = TPoint{x, y};
  // The pixels lie between the two ends.
  record(Op(TStroke{TStroke::Kind::kLine, {x0, y0, x1, y1, TBitmap::ToWord(Pen.Color)}, {},
           TRect{static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
                 static_cast<int>(std::min<i64>(std::max(x0, x1) + 1, INT32_MAX)),
                 static_cast<int>(std::min<i64>(std::max(y0, y1) + 1, INT32_MAX))}}));
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  const std::uint32_t key = TBitmap::ToWord(color), fill = TBitmap::ToWord(Brush.Color);
  // Which pixels it paints is known once it has run; until then it may
  // reach any of them.
  record(Op(TStroke{TStroke::Kind::kFloodFill,
           {x, y, key, style == TFillStyle::fsBorder, fill},
           {},
           TRect{0, 0, bitmap_->Width(), bitmap_->Height()}}));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  record(Op(TStroke{TStroke::Kind::kEllipse,
           {x1, y1, x2, y2, TBitmap::ToWord(Pen.Color), TBitmap::ToWord(Brush.Color)},
           {},
           TRect{x1, y1, x2, y2}}));
}

// ---- TextOut ---------------------------------------------------------------
// Glyphs are drawn without antialiasing, so each pixel is either glyph or
// not, and a text's glyph pixels do not depend on where it is drawn. Each
// text is therefore asked of the glyph source once, as a mask of pixel runs,
// and every TextOut then paints those runs in the font colour on the bitmap
// itself, clipped like the other primitives. That keeps the toolkit's painter
// out of every redraw (it cost more than the labels' pixels). The operation
// keeps the glyphs as they were when it was drawn.

namespace {

TGlyphFont glyphFontOf(const TFont& font) {
  return TGlyphFont{font.Name.empty() ? std::string(kWindowFace) : font.Name, std::max(1, font.PixelHeight()),
                    font.Bold};
}

}  // namespace

int TCanvas::TextWidth(const std::string& text) const { return GlyphsOf(glyphFontOf(Font), text).mask.width; }

int TCanvas::TextHeight(const std::string& text) const { return GlyphsOf(glyphFontOf(Font), text).mask.height; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const TGlyphFont font = glyphFontOf(Font);
  const TGlyphText& glyphs = GlyphsOf(font, text);
  // The previous picture's same text shares its glyphs; the source's own
  // list may let them go before the picture is painted.
  std::string key = font.name + '\0' + text;
  std::shared_ptr<const TGlyphText> kept;
  for (const std::vector<Op>* ops : {&recorded_, &painted_})
    for (const Op& op : *ops)
      if (!kept && op.glyphs && op.stroke.args[4] == font.pixelSize && op.stroke.args[5] == font.bold &&
          op.stroke.text == key && sameGlyphs(op.glyphs.get(), &glyphs))
        kept = op.glyphs;
  if (!kept) kept = std::make_shared<const TGlyphText>(glyphs);
  const TRect& b = glyphs.bounds;
  Op op(TStroke{TStroke::Kind::kText,
         {x, y, TBitmap::ToWord(Brush.Color), TBitmap::ToWord(Font.Color), font.pixelSize, font.bold},
         std::move(key),
         TRect{clampToInt(i64{x} + b.Left), clampToInt(i64{y} + b.Top), clampToInt(i64{x} + b.Right),
               clampToInt(i64{y} + b.Bottom)}});
  op.glyphs = std::move(kept);
  record(std::move(op));
}

// ---- TCanvas: painting -----------------------------------------------------

namespace {

// The colours that an operation paints with (a flood fill's first is the
// colour it looks for), by the arguments that hold them.
int colourArgs(const TStroke& stroke, int (&at)[2]) {
  switch (stroke.kind) {
    case TStroke::Kind::kFill:
    case TStroke::Kind::kLine: at[0] = 4; return 1;
    case TStroke::Kind::kEllipse: at[0] = 4, at[1] = 5; return 2;
    case TStroke::Kind::kText: at[0] = 2, at[1] = 3; return 2;
    case TStroke::Kind::kFloodFill: at[0] = 2, at[1] = 4; return 2;
    case TStroke::Kind::kUnknown: break;
  }
  return 0;
}

template <typename P>
void paintOn(const Surface<P>& surface, TStroke& stroke, const TGlyphText* glyphs, std::vector<TFillRun>& runs,
             const TRect& clip, const P (&c)[2]) {
  const auto& a = stroke.args;
  switch (stroke.kind) {
    case TStroke::Kind::kFill: fillClipped(surface, clip, stroke.box, c[0]); break;
    case TStroke::Kind::kLine: paintLine(surface, clip, a[0], a[1], a[2], a[3], c[0]); break;
    case TStroke::Kind::kEllipse: paintEllipse(surface, clip, a[0], a[1], a[2], a[3], c[0], c[1]); break;
    case TStroke::Kind::kText: paintText(surface, clip, a[0], a[1], glyphs->mask, c[0], c[1]); break;
    case TStroke::Kind::kFloodFill: {
      // Always the whole fill: its region is bounded by pixels anywhere.
      const int x = static_cast<int>(a[0]), y = static_cast<int>(a[1]);
      runs.clear();
      stroke.box = a[3] ? spanFill<true>(surface, x, y, c[0], c[1], runs) : spanFill<false>(surface, x, y, c[0], c[1], runs);
      break;
    }
    case TStroke::Kind::kUnknown: break;
  }
}

}  // namespace

// Paints with the operation's colours as the bitmap keeps them: palette
// indices (the colours entered first), or words.
template <typename F>
void TCanvas::withPixels(const TStroke& stroke, F&& paint) {
  TBitmap& bmp = *bitmap_;
  int at[2] = {};
  const int n = colourArgs(stroke, at);
  std::uint32_t words[2] = {};
  for (int i = 0; i < n; ++i) words[i] = static_cast<std::uint32_t>(stroke.args[at[i]]);
  if (bmp.makeRoom(words, n)) {
    std::uint8_t c[2] = {};
    for (int i = 0; i < n; ++i) c[i] = bmp.indexOf(words[i]);
    paint(Surface<std::uint8_t>{bmp.indices_.data(), bmp.Width(), bmp.Height(), bmp.stride_}, c);
  } else {
    paint(Surface<std::uint32_t>{bmp.words_.data(), bmp.Width(), bmp.Height(), bmp.stride_}, words);
  }
}

void TCanvas::paint(Op& op, const TRect& clip) {
  withPixels(op.stroke, [&](const auto& surface, const auto& c) {
    paintOn(surface, op.stroke, op.glyphs.get(), op.runs, clip, c);
  });
}

// Paints what is recorded. Without a fill of the whole picture among it,
// every operation is painted in turn on the pixels as they stand. With one,
// the picture from the last such fill on is compared with the one that the
// pixels show: up to the first operation that differs the two paint the same
// pixels, and after it only the pixels inside the boxes of either picture's
// remaining operations can differ, so only that rectangle is painted again,
// every operation clipped to it. A flood fill before the difference paints
// the runs it painted last time; one after it runs again, on the whole
// picture, as everything does then.
void TCanvas::settle() {
  TBitmap& bmp = *bitmap_;
  if (bmp.pending_ == this) bmp.pending_ = nullptr;
  if (recorded_.empty()) return;
  const TRect whole{0, 0, bmp.Width(), bmp.Height()};
  // The pixels as a picture of unknown operations: equal to no picture.
  const auto forgetPainted = [&] {
    painted_.clear();
    Op unknown;
    unknown.stroke.args[0] = ++unknowns_;
    unknown.stroke.box = whole;
    painted_.push_back(std::move(unknown));
  };
  if (bmp.version_ != paintedVersion_) forgetPainted();  // written by someone else since

  std::size_t start = recorded_.size();
  while (start > 0 && !recorded_[start - 1].startsOver) --start;
  if (start == 0) {
    // On top of the pixels as they stand.
    for (Op& op : recorded_) paint(op, whole);
    if (painted_.size() + recorded_.size() > kMaxPainted) forgetPainted();
    for (Op& op : recorded_) {
      changes_.Record(op.stroke, op.startsOver);
      painted_.push_back(std::move(op));
    }
  } else {
    // Starts over: the operations before the last whole fill leave no trace.
    std::vector<Op> next(std::make_move_iterator(recorded_.begin() + static_cast<std::ptrdiff_t>(start - 1)),
                         std::make_move_iterator(recorded_.end()));
    std::size_t same = 0;
    while (same < next.size() && same < painted_.size() && next[same].SameAs(painted_[same])) ++same;
    bool again = false;  // a flood fill comes after the difference
    TRect clip{};
    for (std::size_t i = same; i < painted_.size(); ++i) clip = clip.united(painted_[i].stroke.box);
    for (std::size_t i = same; i < next.size(); ++i) {
      again = again || next[i].stroke.kind == TStroke::Kind::kFloodFill;
      clip = clip.united(next[i].stroke.box);
    }
    if (again) clip = whole;
    for (std::size_t i = 0; i < next.size(); ++i) {
      Op& op = next[i];
      if (i < same && op.stroke.kind == TStroke::Kind::kFloodFill) {
        // The same fill on the same pixels: the same runs.
        op.runs = std::move(painted_[i].runs);
        op.stroke.box = painted_[i].stroke.box;
        if (clip.intersected(op.stroke.box).isEmpty()) continue;
        withPixels(op.stroke, [&](const auto& surface, const auto& c) {
          for (const TFillRun& run : op.runs)
            if (run.y >= clip.Top && run.y < clip.Bottom)
              fillClipped(surface, clip, TRect{run.left, run.y, run.right, run.y + 1}, c[1]);
        });
        continue;
      }
      if (clip.isEmpty()) continue;
      if (op.stroke.kind == TStroke::Kind::kFloodFill || !clip.intersected(op.stroke.box).isEmpty()) paint(op, clip);
    }
    painted_ = std::move(next);
    for (const Op& op : painted_) changes_.Record(op.stroke, op.startsOver);
  }
  recorded_.clear();
  paintedVersion_ = ++bmp.version_;
}

}  // namespace platform
