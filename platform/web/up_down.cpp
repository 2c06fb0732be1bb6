// The web binding of TUpDown: two native buttons out of the tab order; the
// page sends the pointer's press and release, the spinner repeats.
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
  bool OnEvent(web::EventKind kind, int button, int) override {
    switch (kind) {
      case web::EventKind::Press: upDown_.BeginPress(static_cast<TUDBtnType>(button)); return true;
      case web::EventKind::Release: upDown_.EndPress(); return true;
      // A screen reader's or the keyboard's activation: one step.
      case web::EventKind::Step: upDown_.Press(static_cast<TUDBtnType>(button)); return true;
      default: return false;
    }
  }

 private:
  TUpDown& upDown_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeUpDownPeer(TUpDown& upDown) { return std::make_unique<UpDownPeer>(upDown); }

}  // namespace platform
