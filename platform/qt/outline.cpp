#include "platform/qt/outline.h"

#include <QColor>
#include <cmath>

#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// The relative luminance of WCAG 2.
double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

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
  QColor outline = window.darker(140);
  while ((light / (luminance(outline) + 0.05)) < 3.0 && outline.value() > 0) outline = outline.darker(110);
  palette.setColor(QPalette::Window, outline.lighter(140));
}

}  // namespace platform
