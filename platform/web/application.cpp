// The web binding of the application object: the page is the message loop.
#include "platform/application.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/format_settings.h"
#include "platform/resources.h"
#include "platform/web/dom.h"
#include "platform/web/glyphs.h"

namespace platform {

void TApplication::Initialize(int&, char**) {
  // The tab shows the application's icon, from its 32 x 32 image.
  if (const std::optional<std::string_view> icon = FindResource("MAINICON_32"); icon && icon->size() == 32 * 32 * 4)
    web::SetIcon(reinterpret_cast<const std::uint8_t*>(icon->data()), 32);
  InstallGlyphSource();
  ReadDecimalSeparatorFromSystem();
  // The browser announces a change of the pupil's languages.
  web::Listen(0, [](web::EventKind kind, int, int) {
    if (kind == web::EventKind::LocaleChanged) ReadDecimalSeparatorFromSystem();
  });
}

void TApplication::peerNamesChanged() {}

// The page dispatches the events from now on; the entry returns and the
// module stays.
void TApplication::peerRun() {}

// Ending the program: the timers stop and the page says so.
void TApplication::Terminate() { web::EndProgram(); }

void TApplication::peerShutdown() {}

}  // namespace platform
