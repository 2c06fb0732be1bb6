// The web binding of TTrackBar: a range input whose steps the page makes
// itself, so that every key step, page step, drag step and release is one
// scroll notification (page.js).
#include "platform/track_bar.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class TrackBarPeer : public TControlPeer {
 public:
  explicit TrackBarPeer(TTrackBar& bar) : TControlPeer(bar, web::ElementKind::TrackBar) {}
  int position = 0;
};

}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TrackBarPeer(*this));
  web::Listen(HandleOf(*this), [this](web::EventKind kind, int value, int) {
    if (kind != web::EventKind::Change) return;
    // The slider's own position first, so the handler reads what it shows.
    peerSetPosition(value);
    Changed();
  });
  SetTabStop(true);
  applyRange();
}

int TTrackBar::Position() const { return PeerAs<TrackBarPeer>(*this)->position; }

void TTrackBar::peerSetPosition(int position) {
  if (position < min_) position = min_;
  if (position > max_) position = max_;
  PeerAs<TrackBarPeer>(*this)->position = position;
  web::SetValue(HandleOf(*this), position);
}

void TTrackBar::applyRange() {
  peerSetPosition(Position());
  web::SetRange(HandleOf(*this), min_, max_, lineSize_, pageSize_, frequency_, valueUnit_);
}

}  // namespace platform
