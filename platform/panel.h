#pragma once
// A rectangle of its colour framed by an outer and an inner bevel.

#include "platform/controls.h"

namespace platform {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);  // binding

  TBevelCut BevelOuter() const { return bevelOuter_; }
  TBevelCut BevelInner() const { return bevelInner_; }
  int BevelWidth() const { return bevelWidth_; }
  // Inside both bevels: where a child aligned to the client sits.
  TRect ClientRect() const override;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TBevelCut bevelInner_ = TBevelCut::bvNone;
  int bevelWidth_ = 1;
};

}  // namespace platform
