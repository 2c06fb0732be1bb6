#include "platform/glyph_source.h"

#include <algorithm>
#include <deque>

namespace platform {
namespace {

struct RenderedText {
  TGlyphFont font;
  std::string text;
  TGlyphText glyphs;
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

// The scene draws the same three labels on every redraw.
std::deque<RenderedText>& cache() {
  static std::deque<RenderedText> entries;
  return entries;
}

}  // namespace

TGlyphMask GlyphMaskOf(const TGlyphCoverage& drawn) {
  constexpr std::uint8_t kHalf = 128;
  TGlyphMask out{drawn.width, drawn.height, {}};
  const int w = drawn.maskWidth;
  if (w <= 0 || drawn.coverage.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(drawn.maskHeight))
    return out;
  for (int y = 0; y < drawn.maskHeight; ++y) {
    const std::uint8_t* row = drawn.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w;) {
      if (row[x] < kHalf) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && row[x] >= kHalf) ++x;
      out.runs.push_back({y - drawn.margin, start - drawn.margin, x - start});
    }
  }
  return out;
}

void SetGlyphSource(TGlyphSource installed) {
  source() = std::move(installed);
  cache().clear();
}

const TGlyphText& GlyphsOf(const TGlyphFont& font, const std::string& text) {
  constexpr std::size_t kCapacity = 64;
  for (const RenderedText& entry : cache())
    if (entry.text == text && entry.font == font) return entry.glyphs;
  if (cache().size() >= kCapacity) cache().pop_front();
  TGlyphMask mask = source() ? GlyphMaskOf(source()(font, text)) : TGlyphMask{};
  const TRect bounds = boundsOf(mask);
  cache().push_back({font, text, {std::move(mask), bounds}});
  return cache().back().glyphs;
}

}  // namespace platform
