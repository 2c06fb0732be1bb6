// The web binding of the error box: a modal dialog on the page. It returns
// at once; the page keeps running (ticks go on) while the dialog takes the
// input, and gives the focus back when it is closed.
#include "platform/error_box.h"

#include "platform/web/dom.h"

namespace platform {

bool ShowErrorBox(const TErrorBoxRequest& request, const TForm*) {
  web::ShowBox(request.caption, request.text);
  return true;
}

// The dialog ends a held arrow or a held page step on the page itself.
void ReleasePointerCapture() {}

}  // namespace platform
