// The desktop binding of TImage: a widget that shows the bitmap's pixels.
#include "platform/image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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
      const QRect shown = event->rect() & QRect(0, 0, bitmap->Width(), bitmap->Height());
      if (bitmap->Indexed()) {
        paintIndexed(painter, *bitmap, shown);
      } else {
        // Wraps the words as they are; no copy, no scaling.
        const QImage picture(reinterpret_cast<const uchar*>(bitmap->Words()), bitmap->Width(), bitmap->Height(),
                             bitmap->Stride() * 4, QImage::Format_RGB32);
        painter.drawImage(shown.topLeft(), picture, shown);
      }
      uncovered -= shown;
    }
    // Where there is no picture the parent shows through.
    const QColor parent = ToQColor(image_->Parent() ? image_->Parent()->Color() : clBtnFace);
    for (const QRect& r : uncovered) painter.fillRect(r, parent);
  }

 private:
  // The picture keeps one byte a pixel; the screen takes words. The part to
  // show is turned into words a band of rows at a time, so that showing the
  // whole picture never holds a second copy of it (a tick's part is one
  // small band). Where the screen's scale is not a whole number a band's
  // edge could fall between device pixels, so the part goes in one piece.
  static void paintIndexed(QPainter& painter, const TBitmap& bitmap, const QRect& shown) {
    if (shown.isEmpty()) return;
    // The palette copied where the stores below cannot reach it, so that it
    // is not read again from the bitmap for every pixel.
    std::uint32_t lut[256] = {};
    const std::vector<std::uint32_t>& palette = bitmap.Palette();
    std::copy(palette.begin(), palette.end(), lut);
    const std::uint8_t* indices = bitmap.Indices();
    const QTransform& t = painter.deviceTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool whole = t.type() > QTransform::TxScale || t.m22() != std::floor(t.m22()) ||
                       t.m11() != std::floor(t.m11()) || ratio != std::floor(ratio);
    const int band = whole ? shown.height() : std::min(shown.height(), 64);
    QImage words(shown.width(), band, QImage::Format_RGB32);
    for (int top = shown.top(); top <= shown.bottom(); top += band) {
      const int rows = std::min(band, shown.bottom() + 1 - top);
      for (int y = 0; y < rows; ++y) {
        const std::uint8_t* __restrict from =
            indices + static_cast<std::size_t>(top + y) * bitmap.Stride() + shown.left();
        auto* __restrict to = reinterpret_cast<std::uint32_t*>(words.scanLine(y));
        for (int x = 0, n = shown.width(); x < n; ++x) to[x] = lut[from[x]];
      }
      painter.drawImage(QPoint(shown.left(), top), words, QRect(0, 0, shown.width(), rows));
    }
  }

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
