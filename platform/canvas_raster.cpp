#include "platform/canvas_raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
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

// Span filling: each span is grown to the whole run between its bounding
// pixels, painted, and the rows above and below are scanned for runs that
// continue the region. A span never rescans the part of the row it came
// from that its parent span covered, so most pixels are read once.
// Every painted run goes to `runs`; returns the bounds of the painted pixels.
template <bool Border, typename P>
TRect spanFill(const raster::TSurface<P>& bmp, int x, int y, P key, P fill, std::vector<TFillRun>& runs) {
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

}  // namespace

namespace raster {

template <typename P>
void Fill(const TSurface<P>& bmp, const TRect& clip, const TRect& rect, P word) {
  const auto [left, top, right, bottom] = rect.intersected(clip);
  if (left >= right || top >= bottom) return;
  if (left == 0 && right == bmp.width) {  // whole rows: one run (with the padding between them)
    fillWords(bmp.row(top), static_cast<std::size_t>(bottom - top - 1) * bmp.stride + bmp.width, word);
    return;
  }
  for (int y = top; y < bottom; ++y) fillWords(bmp.row(y) + left, static_cast<std::size_t>(right - left), word);
}

template <typename P>
void Line(const TSurface<P>& bmp, const TRect& clip, TPoint from, TPoint to, P word) {
  const i64 x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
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

template <typename P>
void Ellipse(const TSurface<P>& bmp, const TRect& clip, const TRect& box, P penWord, P brushWord) {
  const i64 x1 = box.Left, y1 = box.Top, x2 = box.Right, y2 = box.Bottom;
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

template <typename P>
void Text(const TSurface<P>& bmp, const TRect& clip, TPoint at, const TGlyphMask& r, P background, P ink) {
  const i64 x = at.x, y = at.y;
  Fill(bmp, clip, TRect{ClampToInt(x), ClampToInt(y), ClampToInt(x + r.width), ClampToInt(y + r.height)}, background);
  for (const TGlyphRun& run : r.runs) {
    const i64 row = y + run.dy;
    if (row < clip.Top || row >= clip.Bottom) continue;
    const i64 from = std::max<i64>(x + run.dx, clip.Left);
    const i64 to = std::min<i64>(x + run.dx + run.length, clip.Right);
    if (from < to) fillWords(bmp.row(static_cast<int>(row)) + from, static_cast<std::size_t>(to - from), ink);
  }
}

template <typename P>
TRect FloodFill(const TSurface<P>& surface, TPoint seed, P key, P fill, bool border, std::vector<TFillRun>& runs) {
  runs.clear();
  return border ? spanFill<true>(surface, seed.x, seed.y, key, fill, runs)
                : spanFill<false>(surface, seed.x, seed.y, key, fill, runs);
}

template <typename P>
void Runs(const TSurface<P>& surface, const TRect& clip, const std::vector<TFillRun>& runs, P fill) {
  for (const TFillRun& run : runs)
    if (run.y >= clip.Top && run.y < clip.Bottom)
      Fill(surface, clip, TRect{run.left, run.y, run.right, run.y + 1}, fill);
}

#define VELMORA_RASTER_FOR(P)                                                                  \
  template void Fill<P>(const TSurface<P>&, const TRect&, const TRect&, P);                    \
  template void Line<P>(const TSurface<P>&, const TRect&, TPoint, TPoint, P);                  \
  template void Ellipse<P>(const TSurface<P>&, const TRect&, const TRect&, P, P);              \
  template void Text<P>(const TSurface<P>&, const TRect&, TPoint, const TGlyphMask&, P, P);    \
  template TRect FloodFill<P>(const TSurface<P>&, TPoint, P, P, bool, std::vector<TFillRun>&); \
  template void Runs<P>(const TSurface<P>&, const TRect&, const std::vector<TFillRun>&, P);
VELMORA_RASTER_FOR(std::uint8_t)
VELMORA_RASTER_FOR(std::uint32_t)
#undef VELMORA_RASTER_FOR

}  // namespace raster
}  // namespace platform
