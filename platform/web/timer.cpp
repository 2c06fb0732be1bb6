// The web binding of TTimer: the page's timer on a drift-free schedule
// (page.js).
#include "platform/timer.h"

#include "platform/web/dom.h"

namespace platform {

class TTimerPeer {
 public:
  web::Handle handle = web::NewHandle();
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), peer_(new TTimerPeer) {
  web::Listen(peer_->handle, [this](web::EventKind kind, int, int) {
    if (kind == web::EventKind::Tick) Tick();
  });
}

TTimer::~TTimer() {
  web::StopTimer(peer_->handle);
  web::Unlisten(peer_->handle);
  delete peer_;
}

bool TTimer::peerStart() {
  web::StartTimer(peer_->handle, interval_);
  return true;
}

void TTimer::peerStop() { web::StopTimer(peer_->handle); }

}  // namespace platform
