/*
 * Gives the control a picture whose bitmap and canvas are made on first use, and repaints the
 * control whenever the canvas reports a change.
 */
#include "platform/image.h"

namespace platform {

TImage::TImage(TComponent* owner) : TControl(owner) { MakePeer(TControlKind::Image); }

TImage::~TImage() = default;

void TImage::SetDescription(std::string description) {
  if (description == description_) return;
  description_ = std::move(description);
  SetAccessibleDescription(description_);
}

TCanvas& TImage::Canvas() {
  if (!canvas_) {
    // A later change of the control's size does not resize this bitmap.
    bitmap_ = std::make_unique<TBitmap>(Width(), Height());
    canvas_ = std::make_unique<TCanvas>(*bitmap_);
    canvas_->OnChange = [this] { Invalidate(); };
  }
  return *canvas_;
}

}  // namespace platform
