#pragma once
// A picture shown unscaled at the control's top-left corner. The first use of
// its canvas makes a bitmap of the control's size, which it keeps for life.

#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/controls.h"

namespace platform {

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TCanvas& Canvas();
  // The bitmap, or nullptr while nothing has been drawn.
  const TBitmap* Picture() const { return bitmap_.get(); }
  // What the picture shows, in words, for those who cannot see it; it is
  // the control's accessible description.
  const std::string& Description() const { return description_; }
  void SetDescription(std::string description);

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TCanvas> canvas_;
  std::string description_;
};

}  // namespace platform
