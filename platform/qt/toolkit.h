#pragma once
// The desktop binding's toolkit (platform/peer.h): QtToolkit, each of whose
// duties is written in the source named beside it. The toolkit-free layer is
// connected to Qt once a QGuiApplication exists: the window's face resolved
// to its stand-in, system colours from the palette, text glyphs for the
// canvas, and, with a QApplication, every service and event filter of the
// whole application: the controls' accessible interfaces, the focus ring,
// menus from the keyboard, the locale's changes. The application object does
// this when it starts; a program that makes its own application object (a
// test, a benchmark) calls InstallToolkitServices.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/peer.h"

namespace platform {

class TApplication;

// Each call installs the fonts, colours and glyph source again (a tool may
// have put another glyph source in between); the widgets' services are
// installed once. (application.cpp)
void InstallToolkitServices();

class QtToolkit final : public TToolkit {
 public:
  std::unique_ptr<TControlPeer> MakePeer(TControl& control, TControlKind kind) override;      // toolkit.cpp
  TPoint TextExtent(const TControlFont& font, const std::string& text) override;              // desktop_fonts.cpp
  std::unique_ptr<TTimerPeer> MakeTimer(std::function<void()> tick) override;                 // timer.cpp
  void ShowMenu(TPopupMenu& menu, int screenX, int screenY) override;                         // popup_menu.cpp
  bool ShowErrorBox(const TErrorBoxRequest& request, const TForm* owner) override;            // error_box.cpp
  void ReleasePointerCapture() override;                                                      // error_box.cpp
  TGlyphCoverage RenderText(const TGlyphFont& font, const std::string& text) override;        // glyphs.cpp
  std::string SystemDecimalSeparator() override;                                              // format_settings.cpp
  std::string NoDisplayMessage(int argc, char** argv) override;                               // start_up.cpp
  std::string InitializeGuarded(TApplication& application, int& argc, char** argv) override;  // start_up.cpp
  std::size_t StartHeadroom() const override;                                                 // start_up.cpp
  int StartFileDescriptors() const override;                                                  // start_up.cpp
  void Initialize(TApplication& application, int& argc, char** argv) override;                // application.cpp
  void NamesChanged(const TApplication& application) override;                                // application.cpp
  void Run() override;                                                                        // application.cpp
  void Terminate() override;                                                                  // application.cpp
  void Shutdown() override;                                                                   // application.cpp
};

}  // namespace platform
