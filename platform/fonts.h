#pragma once
// The window's font face and its stand-in where it is not installed.

namespace platform {

// The face of every font of the window.
inline constexpr const char* kWindowFace = "ＭＳ Ｐゴシック";

// Makes the window's face resolve to IPAPGothic (then IPAGothic and the
// desktop's sans serif) where it is missing. Safe to call more than once; needs
// a QGuiApplication.
void InstallFontSubstitutions();

}  // namespace platform
