/*
 * Presets a palette's Window colour so that the outline the style darkens from it contrasts about
 * 3:1 with a light window, or takes the high-contrast colour.
 */
#include "platform/qt/outline.h"

#include <QColor>

#include "platform/colors.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

double luminance(const QColor& c) { return RelativeLuminance(c.redF(), c.greenF(), c.blueF()); }

}  // namespace

void DarkenOutline(QPalette& palette, TContrastPart part) {
  if (HighContrast()) {
    // Lightened as much as the style darkens it (exact for black).
    palette.setColor(QPalette::Window, ToQColor(HighContrastColor(part)).lighter(140));
    return;
  }
  const QColor window = palette.color(QPalette::Window);
  const double light = luminance(window) + 0.05;
  if (light < 0.5) return;
  // Starts from the style's own outline: for #F0F0F0 that gives about 2:1, and three further steps
  // pass 3:1.
  QColor outline = window.darker(140);
  while ((light / (luminance(outline) + 0.05)) < 3.0 && outline.value() > 0) outline = outline.darker(110);
  // Stored lightened, because the style's darkening by 140 then lands on the outline found here.
  palette.setColor(QPalette::Window, outline.lighter(140));
}

}  // namespace platform
