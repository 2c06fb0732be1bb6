// The desktop binding of TImage: a widget that shows the bitmap's pixels.
#include "platform/image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

class ImageWidget : public QWidget {
 public:
  // The widget paints every pixel itself, so Qt need not paint the panel
  // behind it first: at ten redraws a second that saves a full fill each.
  explicit ImageWidget(TImage* image) : image_(image) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const TBitmap* bitmap = image_->Picture();
    QRegion uncovered(event->rect());
    if (bitmap && !bitmap->Empty()) {
      // Wraps the pixels as they are; no copy, no scaling.
      const QImage picture(reinterpret_cast<const uchar*>(bitmap->Bits()), bitmap->Width(), bitmap->Height(),
                           bitmap->Width() * 4, QImage::Format_RGB32);
      const QRect shown = event->rect() & QRect(0, 0, bitmap->Width(), bitmap->Height());
      painter.drawImage(shown.topLeft(), picture, shown);
      uncovered -= shown;
    }
    // Where there is no picture the parent shows through.
    const QColor parent = ToQColor(image_->Parent() ? image_->Parent()->Color() : clBtnFace);
    for (const QRect& r : uncovered) painter.fillRect(r, parent);
  }

 private:
  TImage* image_;
};

// Sends the screen only the part of the picture that a redraw changed. The
// canvas reports every operation; the changed rectangle is taken once the
// handler that draws has returned, when the redraw is complete. The window's
// own repaint request has a lower priority, so it still comes after.
class ImagePeer : public QtPeer {
 public:
  explicit ImagePeer(TImage& image) : QtPeer(image, new ImageWidget(&image)), image_(image) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Repaint) return false;
    if (!image_.Picture()) {
      Widget()->update();
      return true;
    }
    if (pending_) return true;
    pending_ = true;
    QMetaObject::invokeMethod(Widget(), [this] { present(); }, Qt::QueuedConnection);
    return true;
  }

 private:
  void present() {
    pending_ = false;
    const TRect changed = image_.Canvas().TakeChangedRect();
    const TBitmap& bitmap = *image_.Picture();
    // Where the widget reaches beyond the picture its parent shows through,
    // in whatever colour the parent has now.
    QRegion region = QRegion(Widget()->rect()) - QRegion(0, 0, bitmap.Width(), bitmap.Height());
    if (!changed.isEmpty()) {
      const QRect rect(changed.Left, changed.Top, changed.width(), changed.height());
      region += rect;
      FollowPictureChange(Widget(), rect);
    }
    if (!region.isEmpty()) Widget()->update(region);
  }

  TImage& image_;
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeImagePeer(TImage& image) {
  auto peer = std::make_unique<ImagePeer>(image);
  RegisterAccessible(peer->Widget(), &image);
  return peer;
}

}  // namespace platform
