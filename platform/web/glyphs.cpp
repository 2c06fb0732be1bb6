// The canvas' glyphs. The picture's own texts come as masks made at build
// time by the desktop's glyph source (picture_glyphs.inc, from
// tools/web/picture_glyphs): the same pixels as the desktop's, whatever fonts
// and engine the browser has. Any other text is drawn by the browser once on
// a scratch canvas; the glyph source makes the runs from its coverage.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/glyph_source.h"
#include "platform/web/dom.h"
#include "platform/web/toolkit.h"

namespace platform {
namespace {

struct PictureText {
  const char* face;
  int pixelSize;
  bool bold;
  const char* text;
  int width, height;
  std::size_t first, count;  // its runs in kPictureRuns
};

#include VELMORA_PICTURE_GLYPHS

// A mask made at build time, as the coverage that gives its runs back.
TGlyphCoverage coverageOf(const PictureText& t) {
  TGlyphCoverage out;
  out.width = t.width;
  out.height = t.height;
  for (std::size_t i = t.first; i < t.first + t.count; ++i) {
    const TGlyphRun& run = kPictureRuns[i];
    out.margin = std::max({out.margin, -run.dx, -run.dy, run.dx + run.length - t.width, run.dy + 1 - t.height});
  }
  out.maskWidth = t.width + 2 * out.margin;
  out.maskHeight = t.height + 2 * out.margin;
  out.coverage.assign(static_cast<std::size_t>(out.maskWidth) * static_cast<std::size_t>(out.maskHeight), 0);
  for (std::size_t i = t.first; i < t.first + t.count; ++i) {
    const TGlyphRun& run = kPictureRuns[i];
    std::uint8_t* row = out.coverage.data() + static_cast<std::size_t>(run.dy + out.margin) * out.maskWidth;
    std::fill(row + run.dx + out.margin, row + run.dx + out.margin + run.length, std::uint8_t{255});
  }
  return out;
}

TGlyphCoverage fromBrowser(const TGlyphFont& key, const std::string& text) {
  const web::TextMetrics m = web::MeasureText(key.name, key.pixelSize, key.bold, text);
  TGlyphCoverage out;
  out.width = m.width;
  out.height = m.height;
  if (text.empty()) return out;
  // Room around the cells for glyphs that overhang them.
  out.margin = 2 * key.pixelSize;
  out.maskWidth = m.width + 2 * out.margin;
  out.maskHeight = m.height + 2 * out.margin;
  out.coverage.resize(static_cast<std::size_t>(out.maskWidth) * static_cast<std::size_t>(out.maskHeight));
  web::RenderText(key.name, key.pixelSize, key.bold, text, m.ascent, out.margin, out.maskWidth, out.maskHeight,
                  out.coverage.data());
  return out;
}

}  // namespace

TGlyphCoverage RenderWebText(const TGlyphFont& key, const std::string& text) {
  for (const PictureText& t : kPictureTexts)
    if (t.pixelSize == key.pixelSize && t.bold == key.bold && key.name == t.face && text == t.text)
      return coverageOf(t);
  return fromBrowser(key, text);
}

}  // namespace platform
