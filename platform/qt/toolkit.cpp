// The desktop binding's toolkit: the one object that fills the contract.
#include "platform/qt/toolkit.h"

#include <QApplication>

#include "platform/qt/colors.h"
#include "platform/qt/desktop_fonts.h"
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {
namespace {

// The QApplication that Initialize made, if the program had none. Only
// Shutdown destroys it, never an exit handler: a library that calls exit()
// while the event loop runs (Qt's X plugin does when the display goes away)
// would have it destroyed under the running loop.
QApplication*& ownedQt() {
  static QApplication* app = nullptr;
  return app;
}

class QtToolkit final : public TToolkit {
 public:
  std::unique_ptr<TControlPeer> MakePeer(TControl& control, TControlKind kind) override {
    return MakePeerOfKind(control, kind);
  }
  TPoint TextExtent(const TControlFont& font, const std::string& text) override { return MeasureText(font, text); }
  std::unique_ptr<TTimerPeer> MakeTimer(std::function<void()> tick) override { return MakeQtTimer(std::move(tick)); }
  void ShowMenu(TPopupMenu& menu, int x, int y) override { ShowQtMenu(menu, x, y); }
  bool ShowErrorBox(const TErrorBoxRequest& request, const TForm* owner) override {
    return ShowQtErrorBox(request, owner);
  }
  void ReleasePointerCapture() override { ReleaseQtPointerCapture(); }
  TGlyphCoverage RenderText(const TGlyphFont& font, const std::string& text) override {
    return RenderQtText(font, text);
  }
  std::string SystemDecimalSeparator() override { return QtDecimalSeparator(); }
  std::string NoDisplayMessage(int argc, char** argv) override { return QtNoDisplayMessage(argc, argv); }
  void Initialize(TApplication& application, int& argc, char** argv) override {
    if (!QApplication::instance()) ownedQt() = new QApplication(argc, argv);
    InitializeQt(application, argc, argv);
  }
  std::string InitializeGuarded(TApplication& application, int& argc, char** argv) override {
    return InitializeQtGuarded(application, argc, argv);
  }
  // Qt maps its plugins, the fonts and the X server's image segments as it
  // starts, and every thread reserves its stack. With less address space
  // left than this, it fails in ways that it does not report (threads that
  // never start, a crash while it paints) instead of failing where the
  // start-up can say so.
  std::size_t StartHeadroom() const override { return std::size_t{64} << 20; }
  void NamesChanged(const TApplication& application) override { QtNamesChanged(application); }
  void Run() override { QApplication::exec(); }
  void Terminate() override { QApplication::quit(); }
  void Shutdown() override {
    delete ownedQt();
    ownedQt() = nullptr;
  }
};

}  // namespace

TToolkit& Toolkit() {
  static QtToolkit toolkit;
  return toolkit;
}

void InstallToolkitServices() {
  InstallFontSubstitutions();
  InstallWindowFont();
  InstallSystemColors();
  SetGlyphSource(RenderQtText);
}

}  // namespace platform
