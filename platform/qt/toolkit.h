#pragma once
// Connects the toolkit-free layer to Qt once a QGuiApplication exists: the
// window's face resolved to its stand-in, system colours from the palette,
// text glyphs for the canvas. The application object does this when it
// starts; a program that makes its own QApplication (a test, a benchmark)
// calls InstallToolkitServices.

namespace platform {

void InstallToolkitServices();

}  // namespace platform
