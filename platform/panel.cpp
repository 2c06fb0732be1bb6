#include "platform/panel.h"

namespace platform {
namespace {

bool bevelFromText(const std::string& text, TBevelCut& cut) {
  if (text == "bvNone") return cut = TBevelCut::bvNone, true;
  if (text == "bvLowered") return cut = TBevelCut::bvLowered, true;
  if (text == "bvRaised") return cut = TBevelCut::bvRaised, true;
  return false;
}

}  // namespace

TRect TPanel::ClientRect() const {
  const int inset = (bevelOuter_ != TBevelCut::bvNone ? bevelWidth_ : 0) +
                    (bevelInner_ != TBevelCut::bvNone ? bevelWidth_ : 0);
  return TRect{inset, inset, Width() - inset, Height() - inset};
}

bool TPanel::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "BevelOuter") return bevelFromText(value.AsText(), bevelOuter_);
  if (name == "BevelInner") return bevelFromText(value.AsText(), bevelInner_);
  if (name == "BevelWidth") return bevelWidth_ = value.AsInt(), true;
  return TWinControl::SetProperty(name, value);
}

}  // namespace platform
