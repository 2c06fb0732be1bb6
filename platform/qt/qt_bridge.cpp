#include "platform/qt/qt_bridge.h"

#include <QWidget>
#include <algorithm>

#include "platform/qt/fonts.h"

namespace platform {

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(rgb.red(), rgb.green(), rgb.blue());
}

QFont ToQFont(const TControlFont& font) {
  QFont f(FontFamily(font.Name));
  // A negative height counts the character without its internal leading,
  // which is what a pixel size means to Qt.
  f.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
  f.setBold(font.Bold);
  return f;
}

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, TColor color) {
  QPalette palette = widget->palette();
  palette.setColor(role, ToQColor(color));
  widget->setPalette(palette);
}

}  // namespace platform
