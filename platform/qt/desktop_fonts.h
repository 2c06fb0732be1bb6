#pragma once
// The window's face on the desktop: the installed face where the machine has
// it, otherwise the program's own copy of its stand-in.

#include <QFont>
#include <QString>
#include <string>

#include "platform/graphics_types.h"

namespace platform {

// The family that the program carries and draws the window's texts with
// where the window's face is not installed: the characters of the window
// from IPAPGothic, under a name of this program's own.
inline constexpr const char* kCarriedFace = "Velmora Gothic";

// Makes the window's face resolve to the installed face where the machine
// has it, and to the carried face everywhere else, whatever other fonts the
// machine has (none included). Safe to call more than once; needs a
// QGuiApplication.
void InstallFontSubstitutions();

// The Qt font of a control's font.
QFont ToQFont(const TControlFont& font);

// Makes the form's font (the window's face, 12 pixels) the application's.
void InstallWindowFont();

// The family that a font of this face is drawn with (the window's face when
// the name is empty); the window's face is resolved once.
QString FontFamily(const std::string& name);

}  // namespace platform
