// TextOut: the one primitive whose glyphs Qt rasterises.
//
// Glyphs are drawn without antialiasing, so each pixel is either glyph or
// not, and a text's glyph pixels do not depend on where it is drawn. Each
// text is therefore rendered once by Qt into a mask of pixel runs, and every
// TextOut then paints those runs in the font colour on the bitmap itself,
// clipped like the other primitives. That keeps QPainter set-up out of every
// redraw (it cost more than the labels' pixels).
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/qt_bridge.h"
#include "platform/fonts.h"

namespace platform {
namespace {

using i64 = std::int64_t;

struct FontKey {
  std::string name;
  int pixelSize = 0;
  bool bold = false;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

FontKey keyOf(const TFont& font) {
  return FontKey{font.Name.empty() ? std::string(kWindowFace) : font.Name, std::max(1, font.PixelHeight()),
                 font.Bold};
}

QFont qtFont(const FontKey& key) {
  QFont font(FontFamily(key.name));
  font.setPixelSize(key.pixelSize);
  font.setBold(key.bold);
  // Glyph pixels are exactly the font colour: no grey edges, no subpixels.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// A horizontal run of glyph pixels, relative to the text's top-left corner.
struct GlyphRun {
  int dy, dx, length;
};

struct RenderedText {
  FontKey font;
  std::string text;
  int width = 0;   // the cells' total advance
  int height = 0;  // ascent + descent
  std::vector<GlyphRun> runs;
};

RenderedText render(const FontKey& key, const std::string& text) {
  const QFont font = qtFont(key);
  const QFontMetrics metrics(font);
  const QString qtext = QString::fromStdString(text);
  RenderedText out{key, text, metrics.horizontalAdvance(qtext), metrics.height(), {}};
  if (text.empty()) return out;

  // Room around the cells for glyphs that overhang them.
  const int margin = 2 * key.pixelSize;
  QImage mask(out.width + 2 * margin, out.height + 2 * margin, QImage::Format_RGB32);
  mask.fill(Qt::black);
  {
    QPainter painter(&mask);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(margin, margin + metrics.ascent()), qtext);
  }
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width();) {
      if ((row[x] & 0x00FFFFFFu) == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.width() && (row[x] & 0x00FFFFFFu) != 0) ++x;
      out.runs.push_back({y - margin, start - margin, x - start});
    }
  }
  return out;
}

// The texts drawn lately; the scene draws the same three labels on every
// redraw. Only the GUI thread draws.
const RenderedText& rendered(const TFont& font, const std::string& text) {
  static std::deque<RenderedText> cache;
  constexpr std::size_t kCapacity = 64;
  const FontKey key = keyOf(font);
  for (const RenderedText& entry : cache)
    if (entry.text == text && entry.font == key) return entry;
  if (cache.size() >= kCapacity) cache.pop_front();
  cache.push_back(render(key, text));
  return cache.back();
}

int clampToInt(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int TCanvas::TextWidth(const std::string& text) const { return rendered(Font, text).width; }

int TCanvas::TextHeight(const std::string& text) const { return rendered(Font, text).height; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TBitmap& bmp = *bitmap_;
  const RenderedText& r = rendered(Font, text);
  // The solid brush paints the character cells first; the glyphs go on top
  // with their cell's top at y (the baseline at y + ascent).
  fillClipped(TRect{x, y, clampToInt(i64{x} + r.width), clampToInt(i64{y} + r.height)},
              TBitmap::ToWord(Brush.Color));
  const std::uint32_t ink = TBitmap::ToWord(Font.Color);
  for (const GlyphRun& run : r.runs) {
    const i64 row = i64{y} + run.dy;
    if (row < 0 || row >= bmp.Height()) continue;
    const i64 from = std::max<i64>(i64{x} + run.dx, 0);
    const i64 to = std::min<i64>(i64{x} + run.dx + run.length, bmp.Width());
    if (from < to) std::fill(bmp.Scanline(static_cast<int>(row)) + from, bmp.Scanline(static_cast<int>(row)) + to, ink);
  }
  changed();
}

}  // namespace platform
