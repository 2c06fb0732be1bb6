#pragma once
// The one thing the canvas asks of a toolkit: a text's glyphs. The toolkit
// draws the text (TToolkit::RenderText); the pixels that its glyphs cover at
// least half become a mask of pixel runs here. The canvas asks once per text
// and font and keeps the lately used masks.

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics_types.h"
#include "platform/peer.h"

namespace platform {

// A font as the glyph source is asked for it (the face never empty).
struct TGlyphFont {
  std::string name;
  int pixelSize = 0;
  bool bold = false;
  friend bool operator==(const TGlyphFont&, const TGlyphFont&) = default;
};
// A horizontal run of glyph pixels, relative to the first cell's top-left
// corner; runs may lie outside the cells, where a glyph overhangs them.
struct TGlyphRun {
  int dy, dx, length;
};
// A text's glyph pixels without antialiasing, and its cell box (advance
// width x ascent + descent).
struct TGlyphMask {
  int width = 0;
  int height = 0;
  std::vector<TGlyphRun> runs;
};
using TGlyphSource = std::function<TGlyphCoverage(const TGlyphFont& font, const std::string& text)>;
// The application installs the toolkit's drawing as the source; without one
// a text has no cells and no glyphs. Installing another forgets the texts
// rendered so far.
void SetGlyphSource(TGlyphSource source);

// The mask of a drawn text: its cells, and a run for each row's stretch of
// pixels that the glyphs cover at least half.
TGlyphMask GlyphMaskOf(const TGlyphCoverage& drawn);

// A text's mask and the box around its cells and every glyph pixel,
// relative to the first cell's top-left corner.
struct TGlyphText {
  TGlyphMask mask;
  TRect bounds;
};

// A text in a font: from the lately used ones, or asked of the source (an
// empty mask without one). Only the GUI thread draws.
const TGlyphText& GlyphsOf(const TGlyphFont& font, const std::string& text);

}  // namespace platform
