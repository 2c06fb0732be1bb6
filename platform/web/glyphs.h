#pragma once
// The canvas' glyphs on the page.

namespace platform {

// Text glyphs for the canvas, from the browser's fonts.
void InstallGlyphSource();

}  // namespace platform
