// The web binding of TLabel: one line of text that the label's width cuts.
#include "platform/label.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class LabelPeer : public TControlPeer {
 public:
  explicit LabelPeer(TLabel& label) : TControlPeer(label, web::ElementKind::Label), label_(label) {}
  void Refresh() override {
    // A status line is a polite live region: the page announces each new
    // text without taking the focus.
    if (label_.StatusLine() && !live_) {
      live_ = true;
      web::SetAttribute(Handle(), "role", "status");
      web::SetAttribute(Handle(), "aria-live", "polite");
    }
    if (shown_ == label_.Caption()) return;
    shown_ = label_.Caption();
    web::SetText(Handle(), shown_);
  }

 private:
  TLabel& label_;
  std::string shown_;
  bool live_ = false;
};

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetPeer(new LabelPeer(*this));
  SetAccessibleName("");
  SetParentColor(true);
}

}  // namespace platform
