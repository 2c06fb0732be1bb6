#pragma once
// A rectangle of its colour framed by an outer and an inner bevel.

#include <vector>

#include "platform/controls.h"

namespace platform {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// One ring of bevel pixels, inset pixels in from the panel's edges: its top
// row and left column in one colour, its bottom row and right column in the
// other. The bottom and right edges lie over the top and left ones at the
// top-right and bottom-left corners.
struct TBevelRing {
  int inset;
  TColor topLeft;
  TColor bottomRight;
};

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  TBevelCut BevelInner() const { return bevelInner_; }
  int BevelWidth() const { return bevelWidth_; }
  // Inside both bevels: where a child aligned to the client sits.
  TRect ClientRect() const override;
  // The rings, outermost first: light above and left, dark below and right
  // on a raised bevel, the other way round on a lowered one.
  std::vector<TBevelRing> BevelRings() const;
  // A panel whose text assistive technology says as the window opens (the
  // task that the window poses), before the status line's message.
  bool ReadAtOpen() const { return readAtOpen_; }

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TBevelCut bevelInner_ = TBevelCut::bvNone;
  int bevelWidth_ = 1;
  bool readAtOpen_ = false;
};

}  // namespace platform
