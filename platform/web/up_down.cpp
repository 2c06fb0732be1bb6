// The web binding of TUpDown: two native buttons out of the tab order; the
// page sends the pointer's press and release on an arrow and an arrow's
// activation to the control's door, where the spinner repeats.
#include "platform/up_down.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class UpDownPeer : public WebPeer {
 public:
  explicit UpDownPeer(TUpDown& upDown) : WebPeer(upDown, web::ElementKind::UpDown), upDown_(upDown) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Pressed) return false;
    web::SetFlag(Handle(), "pressed-next", upDown_.Pressed() == TUDPressed::Next);
    web::SetFlag(Handle(), "pressed-prev", upDown_.Pressed() == TUDPressed::Prev);
    return true;
  }

 private:
  TUpDown& upDown_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeUpDownPeer(TUpDown& upDown) { return std::make_unique<UpDownPeer>(upDown); }

}  // namespace platform
