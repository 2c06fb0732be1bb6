// The web binding's decimal separator: the one of the browser's language.
#include "platform/format_settings.h"

#include "platform/web/dom.h"

namespace platform {

void ReadDecimalSeparatorFromSystem() { SetDecimalSeparator(web::BrowserDecimalSeparator()); }

}  // namespace platform
