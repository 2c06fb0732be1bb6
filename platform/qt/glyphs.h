#pragma once
// The canvas' glyphs from Qt's fonts, without antialiasing.

namespace platform {

// Installs Qt as the canvas' glyph source.
void InstallGlyphSource();

}  // namespace platform
