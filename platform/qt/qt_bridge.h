#pragma once
// Conversions at the Qt edge. Only the desktop binding's sources include this.

#include <QColor>
#include <QPalette>
#include <QString>
#include <string>

#include "platform/graphics_types.h"

class QWidget;

namespace platform {

QColor ToQColor(TColor color);  // system colours from the application palette
// Gives one colour role of a widget's palette a colour of ours.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, TColor color);
inline QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string ToStdString(const QString& text) { return text.toStdString(); }

}  // namespace platform
