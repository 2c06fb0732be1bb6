// The web binding of TPanel: an element of the panel's colour whose bevels
// are inset shadows, one ring of pixels each.
#include "platform/panel.h"

#include <string>

#include "platform/web/peer.h"

namespace platform {
namespace {

// The edge colours of a raised or lowered bevel: light above and left, dark
// below and right (swapped when lowered).
constexpr const char* kHighlight = "#fff";
constexpr const char* kShadow = "#a0a0a0";

class PanelPeer : public TControlPeer {
 public:
  explicit PanelPeer(TPanel& panel) : TControlPeer(panel, web::ElementKind::Panel), panel_(panel) {}
  void Refresh() override {
    // Ring d paints row and column d-1 from each edge; the outer rings lie
    // on top of the inner ones, and the dark edges over the light ones at
    // the top-right and bottom-left corners.
    std::string shadows;
    int depth = 0;
    for (TBevelCut cut : {panel_.BevelOuter(), panel_.BevelInner()}) {
      if (cut == TBevelCut::bvNone) continue;
      const char* topLeft = cut == TBevelCut::bvRaised ? kHighlight : kShadow;
      const char* bottomRight = cut == TBevelCut::bvRaised ? kShadow : kHighlight;
      for (int i = 0; i < panel_.BevelWidth(); ++i) {
        ++depth;
        const std::string d = std::to_string(depth);
        if (!shadows.empty()) shadows += ", ";
        shadows += "inset -" + d + "px -" + d + "px " + bottomRight + ", inset " + d + "px " + d + "px " + topLeft;
      }
    }
    if (shadows == shown_) return;
    shown_ = shadows;
    web::SetAttribute(Handle(), "style-box-shadow", shadows.empty() ? "none" : shadows);
  }

 private:
  TPanel& panel_;
  std::string shown_;
};

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetPeer(new PanelPeer(*this));
  SetTabStop(false);
}

}  // namespace platform
