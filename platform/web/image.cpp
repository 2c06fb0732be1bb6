// The web binding of TImage: a canvas that shows the bitmap's pixels one to
// one, copied to the page once the handler that drew has returned.
#include "platform/image.h"

#include <cstdint>
#include <set>
#include <vector>

#include "platform/web/peer.h"

namespace platform {
namespace {

class ImagePeer;
std::set<ImagePeer*>& images() {
  static std::set<ImagePeer*> live;
  return live;
}

class ImagePeer : public WebPeer {
 public:
  explicit ImagePeer(TImage& image) : WebPeer(image, web::ElementKind::Image), image_(image) {
    static const bool registered = (web::AfterEvents(flushAll), true);
    (void)registered;
    images().insert(this);
  }
  ~ImagePeer() override { images().erase(this); }

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Repaint) return false;
    dirty_ = true;
    return true;
  }

 private:
  static void flushAll() {
    for (ImagePeer* peer : images()) peer->flush();
  }
  void flush() {
    if (!dirty_) return;
    dirty_ = false;
    const TBitmap* bitmap = image_.Picture();
    // A tick moves only the ball: the page copies, and the browser repaints,
    // only the box that the canvas says has changed.
    if (bitmap && !bitmap->Empty())
      web::PutPixels(Handle(), *bitmap, image_.Canvas().TakeChangedRect(), shown_);
  }

  TImage& image_;
  bool dirty_ = false;
  std::vector<std::uint8_t> shown_;  // the canvas' picture on the page, R, G, B, A bytes
};

}  // namespace

std::unique_ptr<TControlPeer> MakeImagePeer(TImage& image) { return std::make_unique<ImagePeer>(image); }

}  // namespace platform
