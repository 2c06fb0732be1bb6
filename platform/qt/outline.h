#pragma once
// Outlines at 3:1 or more against the window (WCAG 1.4.11) where the style
// derives them from the window colour, as Qt's default style does (the
// window colour darkened by 140 %): a palette given to one part alone (a
// slider's thumb or track, a field's frame) gets a window colour from which
// that outline comes out dark enough; the window itself keeps its colour.
// In high contrast the outline is the part's colour of the high-contrast
// table (platform/high_contrast.h).
#include <QPalette>

#include "platform/high_contrast.h"

namespace platform {

// Changes nothing where the window is dark (its outlines are lighter) and
// high contrast is off.
void DarkenOutline(QPalette& palette, TContrastPart part = TContrastPart::Border);

}  // namespace platform
