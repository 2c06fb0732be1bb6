// The canvas' glyphs. The picture's own texts come as masks made at build
// time by the desktop's glyph source (picture_glyphs.inc, from
// tools/web/picture_glyphs): the same pixels as the desktop's, whatever fonts
// and engine the browser has. Any other text is drawn by the browser once on
// a scratch canvas, and the pixels that the glyphs cover at least half become
// its mask.
#include "platform/web/glyphs.h"

#include <cstddef>
#include <vector>

#include "platform/canvas.h"
#include "platform/web/dom.h"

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

TGlyphMask fromBrowser(const TGlyphFont& key, const std::string& text) {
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

TGlyphMask render(const TGlyphFont& key, const std::string& text) {
  for (const PictureText& t : kPictureTexts)
    if (t.pixelSize == key.pixelSize && t.bold == key.bold && key.name == t.face && text == t.text)
      return TGlyphMask{t.width, t.height, std::vector<TGlyphRun>(kPictureRuns + t.first, kPictureRuns + t.first + t.count)};
  return fromBrowser(key, text);
}

}  // namespace

void InstallGlyphSource() { SetGlyphSource(render); }

}  // namespace platform
