// The web binding of TButton: a native button. Its click event (a mouse
// click, Space as the browser takes it, a screen reader's activation) is
// the button's Click; Enter is TButton's own key (TButton::KeyDown), which
// the module takes before the browser could click.
#include "platform/button.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class ButtonPeer : public WebPeer {
 public:
  explicit ButtonPeer(TButton& button) : WebPeer(button, web::ElementKind::Button), button_(button) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Text) return false;
    web::SetText(Handle(), button_.Caption());
    return true;
  }
  bool OnEvent(web::EventKind kind, int, int) override {
    if (kind != web::EventKind::Click) return false;
    button_.Click();
    return true;
  }

 private:
  TButton& button_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeButtonPeer(TButton& button) { return std::make_unique<ButtonPeer>(button); }

}  // namespace platform
