// The web binding of TButton: a native button, which clicks on a mouse
// click, on Space and on Enter.
#include "platform/button.h"

#include "platform/web/peer.h"

namespace platform {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TControlPeer(*this, web::ElementKind::Button));
  web::Listen(HandleOf(*this), [this](web::EventKind kind, int, int) {
    if (kind == web::EventKind::Click) Click();
  });
  SetTabStop(true);
}

void TButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  web::SetText(HandleOf(*this), caption_);
}

void TButton::FontChanged() { TWinControl::FontChanged(); }

}  // namespace platform
