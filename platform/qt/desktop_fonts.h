#pragma once
// The window's face on the desktop: its installed stand-in where it is missing.

#include <QFont>
#include <QString>
#include <string>

#include "platform/graphics_types.h"

namespace platform {

// Makes the window's face resolve to IPAPGothic (then IPAGothic and the
// desktop's sans serif) where it is missing. Safe to call more than once;
// needs a QGuiApplication.
void InstallFontSubstitutions();

// The Qt font of a control's font.
QFont ToQFont(const TControlFont& font);

// Makes the form's font (the window's face, 12 pixels) the application's.
void InstallWindowFont();

// The advance and the line height of a text in a control's font. A text is
// shaped once per font: a label measures its caption as the layout gives it
// its font and as its parent's font reaches it, with the same result.
TPoint MeasureText(const TControlFont& font, const std::string& text);

// The installed family that a font of this face is drawn with (the window's
// face when the name is empty); the window's face is resolved once.
QString FontFamily(const std::string& name);

}  // namespace platform
