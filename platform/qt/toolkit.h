#pragma once
// The desktop binding's toolkit (platform/peer.h), filled in toolkit.cpp from
// the parts below. The toolkit-free layer is connected to Qt once a
// QGuiApplication exists: the window's face resolved to its stand-in,
// system colours from the palette, text glyphs for the canvas. The
// application object does this when it starts; a program that makes its own
// QApplication (a test, a benchmark) calls InstallToolkitServices.

#include <memory>
#include <string>

#include "platform/peer.h"

namespace platform {

class TApplication;

void InstallToolkitServices();

// The parts of the toolkit, each in the source of its name.
std::unique_ptr<TTimerPeer> MakeQtTimer(std::function<void()> tick);                    // timer.cpp
void ShowQtMenu(TPopupMenu& menu, int screenX, int screenY);                             // popup_menu.cpp
bool ShowQtErrorBox(const TErrorBoxRequest& request, const TForm* owner);                // error_box.cpp
void ReleaseQtPointerCapture();                                                          // error_box.cpp
TGlyphCoverage RenderQtText(const TGlyphFont& font, const std::string& text);            // glyphs.cpp
void InitializeQt(TApplication& application, int& argc, char** argv);                    // application.cpp
void QtNamesChanged(const TApplication& application);                                    // application.cpp
std::string QtDecimalSeparator();                                                        // format_settings.cpp
std::string QtNoDisplayMessage(int argc, char** argv);                                   // start_up.cpp
std::string InitializeQtGuarded(TApplication& application, int& argc, char** argv);      // start_up.cpp

}  // namespace platform
