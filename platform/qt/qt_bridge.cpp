#include "platform/qt/qt_bridge.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <string>

#include "platform/high_contrast.h"

namespace platform {
namespace {

// The layout's colour of a palette role, kept on the widget, so that the
// palette can show it again when the contrast changes.
constexpr char kPaletteColorPrefix[] = "velmora.palette.";

}  // namespace

QColor ToQColor(TColor color) {
  const TColor rgb = ShownColor(color);
  return QColor(rgb.red(), rgb.green(), rgb.blue());
}

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, TColor color) {
  QPalette palette = widget->palette();
  palette.setColor(role, ToQColor(color));
  widget->setPalette(palette);
  widget->setProperty((kPaletteColorPrefix + std::to_string(static_cast<int>(role))).c_str(),
                      QVariant::fromValue(color.value));
}

void ShowPaletteColorsAgain() {
  const QByteArray prefix(kPaletteColorPrefix);
  for (QWidget* widget : QApplication::allWidgets())
    for (const QByteArray& name : widget->dynamicPropertyNames()) {
      if (!name.startsWith(prefix)) continue;
      const auto role = static_cast<QPalette::ColorRole>(name.mid(prefix.size()).toInt());
      SetPaletteColor(widget, role, TColor{widget->property(name.constData()).value<std::uint32_t>()});
    }
}

}  // namespace platform
