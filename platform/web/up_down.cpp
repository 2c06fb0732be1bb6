// The web binding of TUpDown: two native buttons out of the tab order; a held
// arrow repeats (page.js).
#include "platform/up_down.h"

#include "platform/web/peer.h"

namespace platform {

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TControlPeer(*this, web::ElementKind::UpDown));
  web::Listen(HandleOf(*this), [this](web::EventKind kind, int, int) {
    if (kind == web::EventKind::Up) Press(btNext);
    else if (kind == web::EventKind::Down) Press(btPrev);
  });
  SetTabStop(false);
}

}  // namespace platform
