// The desktop binding's toolkit: the one object that fills the contract
// (its duties are written in the sources that toolkit.h names).
#include "platform/qt/toolkit.h"

#include "platform/peer_makers.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {

std::unique_ptr<TControlPeer> QtToolkit::MakePeer(TControl& control, TControlKind kind) {
  return MakePeerOfKind(control, kind);
}

TToolkit& Toolkit() {
  static QtToolkit toolkit;
  return toolkit;
}

}  // namespace platform
