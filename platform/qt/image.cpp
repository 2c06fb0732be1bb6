// The desktop binding of TImage: a widget that shows the bitmap's pixels.
#include "platform/image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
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

}  // namespace

TImage::TImage(TComponent* owner) : TControl(owner) {
  SetPeer(new TControlPeer(new ImageWidget(this)));
  RegisterAccessible(WidgetOf(*this), this);
}

}  // namespace platform
