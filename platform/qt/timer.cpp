// The desktop binding of TTimer: a precise QTimer.
#include "platform/timer.h"

#include <QTimer>

namespace platform {

class TTimerPeer : public QTimer {};

TTimer::TTimer(TComponent* owner) : TComponent(owner), peer_(new TTimerPeer) {
  // A precise timer keeps the 100 ms period to the millisecond, so that a run
  // of T seconds also lasts T seconds on the clock.
  peer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(peer_, &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer() { delete peer_; }

bool TTimer::peerStart() {
  peer_->setInterval(interval_);
  peer_->start();
  return peer_->isActive();
}

void TTimer::peerStop() { peer_->stop(); }

}  // namespace platform
