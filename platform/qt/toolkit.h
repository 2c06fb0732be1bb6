#pragma once
// Connects the toolkit-free layer to Qt once a QGuiApplication exists. The
// application object does this when it starts; a program that makes its own
// QApplication (a test, a benchmark) calls InstallToolkitServices.

#include <string>

namespace platform {

// All of the below.
void InstallToolkitServices();
// System colours from the application palette.
void InstallSystemColors();
// Text glyphs for the canvas, from Qt's fonts without antialiasing.
void InstallGlyphSource();
// Makes the window's face resolve to IPAPGothic (then IPAGothic and the
// desktop's sans serif) where it is missing. Safe to call more than once.
void InstallFontSubstitutions();
// Loads Qt's translations of its own texts for a locale ("ja_JP"; empty for
// the user's): false when Qt has none for it. The application object does
// this for the user's locale when it starts.
bool InstallQtTranslations(const std::string& localeName = "");
// Makes the form's font (the window's face, 12 pixels) the application's.
void InstallWindowFont();

}  // namespace platform
