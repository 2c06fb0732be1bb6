#pragma once
// The element behind a control: the web binding's peer.

#include "platform/controls.h"
#include "platform/web/dom.h"

namespace platform {

// A control's element on the page. Refresh shows what the control holds
// (its text, its picture) once the control has changed it.
class TControlPeer {
 public:
  TControlPeer(TControl& control, web::ElementKind kind)
      : control_(control), handle_(web::MakeElement(kind, 0)) {}
  virtual ~TControlPeer() { web::DestroyElement(handle_); }
  TControlPeer(const TControlPeer&) = delete;
  TControlPeer& operator=(const TControlPeer&) = delete;

  web::Handle Handle() const { return handle_; }
  TControl& Control() const { return control_; }
  virtual void Refresh() {}

 private:
  TControl& control_;
  web::Handle handle_;
};

inline web::Handle HandleOf(const TControl& control) { return control.Peer() ? control.Peer()->Handle() : 0; }

template <class Peer>
Peer* PeerAs(const TControl& control) {
  return static_cast<Peer*>(control.Peer());
}

}  // namespace platform
