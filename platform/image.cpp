#include "platform/image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/qt_bridge.h"

namespace platform {
namespace {

class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(TImage* image) : image_(image) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    const TBitmap* bitmap = image_->Picture();
    if (!bitmap || bitmap->Empty()) return;
    // Wraps the pixels as they are; no copy, no scaling.
    const QImage picture(reinterpret_cast<const uchar*>(bitmap->Bits()), bitmap->Width(), bitmap->Height(),
                         bitmap->Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture, event->rect());
  }

 private:
  TImage* image_;
};

}  // namespace

TImage::TImage(TComponent* owner) : TControl(owner) { SetWidget(new ImageWidget(this)); }

TImage::~TImage() = default;

TCanvas& TImage::Canvas() {
  if (!canvas_) {
    bitmap_ = std::make_unique<TBitmap>(Width(), Height());
    canvas_ = std::make_unique<TCanvas>(*bitmap_);
    canvas_->OnChange = [this] { Handle()->update(); };
  }
  return *canvas_;
}

}  // namespace platform
