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

// The optional duties keep their bodies: a page always has its display and
// starts unguarded; it reserves no headroom, as its memory is the browser's
// and grows on demand (a mapping there is an allocation that is cleared,
// work for nothing); Run returns at once, the page being the loop.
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
  // when it is closed. The dialog ends a held page step on the page itself:
  // there is no pointer capture to release.
  bool ShowErrorBox(const TErrorBoxRequest& request, const TForm*) override {
    web::ShowBox(request.caption, request.text);
    return true;
  }
  TGlyphCoverage RenderText(const TGlyphFont& font, const std::string& text) override {
    return RenderWebText(font, text);
  }
  // The one of the browser's language.
  std::string SystemDecimalSeparator() override { return web::BrowserDecimalSeparator(); }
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
  // Ending the program: the timers stop and the page says so.
  void Terminate() override { web::EndProgram(); }
};

}  // namespace

TToolkit& Toolkit() {
  static WebToolkit toolkit;
  return toolkit;
}

}  // namespace platform
