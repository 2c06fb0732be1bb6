// The web binding of TLabel: one line of text that the label's width cuts.
#include "platform/label.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class LabelPeer : public TControlPeer {
 public:
  explicit LabelPeer(TLabel& label) : TControlPeer(label, web::ElementKind::Label), label_(label) {
    web::SetFlag(Handle(), "clip", true);
  }
  void Refresh() override {
    if (shown_ == label_.Caption()) return;
    // A label that the program writes once the window is built is a status
    // line: the page announces what it says next, without taking the focus.
    if (settled_ && !live_) {
      live_ = true;
      web::SetAttribute(Handle(), "role", "status");
      web::SetAttribute(Handle(), "aria-live", "polite");
    }
    shown_ = label_.Caption();
    web::SetText(Handle(), shown_);
  }
  // Called when the form has been built from its layout.
  void Settle() { settled_ = true; }

 private:
  TLabel& label_;
  std::string shown_;
  bool settled_ = false;
  bool live_ = false;
};

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetPeer(new LabelPeer(*this));
  SetAccessibleName("");
  SetParentColor(true);
}

void SettleLabel(TLabel& label) { static_cast<LabelPeer*>(label.Peer())->Settle(); }

}  // namespace platform
