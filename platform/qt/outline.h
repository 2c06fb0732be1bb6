#pragma once
// Outlines at 3:1 or more against the window (WCAG 1.4.11) where the style
// derives them from the window colour, as Qt's default style does (the
// window colour darkened by 140 %): a palette given to one part alone (a
// slider's thumb, a field's frame) gets a window colour from which that
// outline comes out dark enough; the window itself keeps its colour.
#include <QPalette>

namespace platform {

// Changes nothing where the window is dark (its outlines are lighter).
void DarkenOutline(QPalette& palette);

}  // namespace platform
