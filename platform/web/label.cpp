// The web binding of TLabel: one line of text that the label's width cuts.
#include "platform/label.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class LabelPeer : public WebPeer {
 public:
  explicit LabelPeer(TLabel& label) : WebPeer(label, web::ElementKind::Label), label_(label) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Text) return false;
    // A status line is a polite live region: the page announces each new
    // text without taking the focus.
    if (label_.StatusLine() && !live_) {
      live_ = true;
      web::SetAttribute(Handle(), "role", "status");
      web::SetAttribute(Handle(), "aria-live", "polite");
    }
    if (shown_ == label_.Caption()) return true;
    shown_ = label_.Caption();
    web::SetText(Handle(), shown_);
    return true;
  }

 private:
  TLabel& label_;
  std::string shown_;
  bool live_ = false;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeLabelPeer(TLabel& label) { return std::make_unique<LabelPeer>(label); }

}  // namespace platform
