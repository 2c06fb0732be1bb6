// The canvas' glyphs: the browser draws a text once on a scratch canvas, and
// the pixels that the glyphs cover at least half become its mask.
#include "platform/web/glyphs.h"

#include <vector>

#include "platform/canvas.h"
#include "platform/web/dom.h"

namespace platform {
namespace {

TGlyphMask render(const TGlyphFont& key, const std::string& text) {
  const web::TextMetrics m = web::MeasureText(key.name, key.pixelSize, key.bold, text);
  TGlyphMask out{m.width, m.height, {}};
  if (text.empty()) return out;
  // Room around the cells for glyphs that overhang them.
  const int margin = 2 * key.pixelSize;
  const int w = m.width + 2 * margin, h = m.height + 2 * margin;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  web::RenderText(key.name, key.pixelSize, key.bold, text, m.ascent, margin, w, h, mask.data());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && row[x]) ++x;
      out.runs.push_back({y - margin, start - margin, x - start});
    }
  }
  return out;
}

}  // namespace

void InstallGlyphSource() { SetGlyphSource(render); }

}  // namespace platform
