// The web binding of TPanel: an element of the panel's colour whose bevel
// rings are inset shadows, one ring of pixels each.
#include "platform/panel.h"

#include <cstdio>
#include <string>

#include "platform/web/peer.h"

namespace platform {
namespace {

std::string css(TColor color) {
  const TColor rgb = ColorToRGB(color);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red(), rgb.green(), rgb.blue());
  return text;
}

class PanelPeer : public WebPeer {
 public:
  explicit PanelPeer(TPanel& panel) : WebPeer(panel, web::ElementKind::Panel), panel_(panel) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Repaint && what != TShown::Color) return false;
    if (what == TShown::Color) web::SetColor(Handle(), panel_.Color());
    // Ring d paints row and column d-1 from each edge; the outer rings lie
    // on top of the inner ones, and the dark edges over the light ones at
    // the top-right and bottom-left corners.
    std::string shadows;
    for (const TBevelRing& ring : panel_.BevelRings()) {
      const std::string d = std::to_string(ring.inset + 1);
      if (!shadows.empty()) shadows += ", ";
      shadows += "inset -" + d + "px -" + d + "px " + css(ring.bottomRight) + ", inset " + d + "px " + d + "px " +
                 css(ring.topLeft);
    }
    if (shadows == shown_) return true;
    shown_ = shadows;
    web::SetAttribute(Handle(), "style-box-shadow", shadows.empty() ? "none" : shadows);
    return true;
  }

 private:
  TPanel& panel_;
  std::string shown_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakePanelPeer(TPanel& panel) { return std::make_unique<PanelPeer>(panel); }

}  // namespace platform
