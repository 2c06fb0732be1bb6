// The web binding's toolkit: the one object that fills the contract. The
// page is the message loop: it dispatches the events, and the module's
// entry returns once the window shows.
#include "platform/web/toolkit.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/format_settings.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/resources.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"
#include "platform/web/dom.h"

namespace platform {
namespace {

class WebToolkit final : public TToolkit {
 public:
  std::unique_ptr<TControlPeer> MakePeer(TControl& control, TControlKind kind) override {
    return MakePeerOfKind(control, kind);
  }
  TPoint TextExtent(const TControlFont& font, const std::string& text) override {
    const web::TextMetrics m = web::MeasureText(font.Name, std::abs(font.Height), font.Bold, text);
    return TPoint{m.width, m.height};
  }
  std::unique_ptr<TTimerPeer> MakeTimer(std::function<void()> tick) override { return MakeWebTimer(std::move(tick)); }
  void ShowMenu(TPopupMenu& menu, int x, int y) override { ShowWebMenu(menu, x, y); }
  // A modal dialog on the page. It returns at once; the page keeps running
  // (ticks go on) while the dialog takes the input, and gives the focus back
  // when it is closed.
  bool ShowErrorBox(const TErrorBoxRequest& request, const TForm*) override {
    web::ShowBox(request.caption, request.text);
    return true;
  }
  // The dialog ends a held page step on the page itself.
  void ReleasePointerCapture() override {}
  TGlyphCoverage RenderText(const TGlyphFont& font, const std::string& text) override {
    return RenderWebText(font, text);
  }
  // The one of the browser's language.
  std::string SystemDecimalSeparator() override { return web::BrowserDecimalSeparator(); }
  // A page always has its display.
  std::string NoDisplayMessage(int, char**) override { return ""; }
  void Initialize(TApplication&, int&, char**) override {
    // The tab shows the application's icon, from its 32 x 32 image.
    if (const std::optional<std::string_view> icon = FindResource("MAINICON_32"); icon && icon->size() == 32 * 32 * 4)
      web::SetIcon(reinterpret_cast<const std::uint8_t*>(icon->data()), 32);
    // The browser announces a change of the pupil's languages.
    web::Listen(0, [](web::EventKind kind, int, int) {
      if (kind != web::EventKind::LocaleChanged) return false;
      ReadDecimalSeparatorFromSystem();
      return true;
    });
  }
  std::string InitializeGuarded(TApplication& application, int& argc, char** argv) override {
    application.Initialize(argc, argv);
    return "";
  }
  // A page's memory is the browser's, and grows on demand; there a mapping
  // is an allocation that is cleared, work for nothing.
  std::size_t StartHeadroom() const override { return 0; }
  void NamesChanged(const TApplication&) override {}
  // The page dispatches the events from now on; the entry returns and the
  // module stays.
  void Run() override {}
  // Ending the program: the timers stop and the page says so.
  void Terminate() override { web::EndProgram(); }
  void Shutdown() override {}
};

}  // namespace

TToolkit& Toolkit() {
  static WebToolkit toolkit;
  return toolkit;
}

}  // namespace platform
