#pragma once
// Conversions at the Qt edge. Only the desktop binding's sources include this.

#include <QColor>
#include <QPalette>
#include <QString>
#include <string>

#include "platform/graphics_types.h"

class QRect;
class QWidget;

namespace platform {

// System colours from the application palette; in high contrast the shown
// colour (platform/high_contrast.h).
QColor ToQColor(TColor color);
// Gives one colour role of a widget's palette a colour of ours.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, TColor color);
// Every widget's colours of ours again, as they are shown now (after the
// contrast changed).
void ShowPaletteColorsAgain();
// Tells the form's window which part of a picture a redraw changed, so
// that the window can keep it in view during a run (form.cpp).
void FollowPictureChange(QWidget* picture, const QRect& changed);
// Shows the control that Tab gave the focus to, in its window's scroll area.
void ShowKeyboardFocus(QWidget* focused);
inline QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string ToStdString(const QString& text) { return text.toStdString(); }

}  // namespace platform
