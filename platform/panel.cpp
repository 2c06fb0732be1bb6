#include "platform/panel.h"

#include "platform/property_table.h"

namespace platform {

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::Panel);
  SetTabStop(false);
}

std::vector<TBevelRing> TPanel::BevelRings() const {
  const TColor highlight = RGB(255, 255, 255), shadow = RGB(160, 160, 160);
  std::vector<TBevelRing> rings;
  for (TBevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == TBevelCut::bvNone) continue;
    const bool raised = cut == TBevelCut::bvRaised;
    for (int i = 0; i < bevelWidth_; ++i)
      rings.push_back({static_cast<int>(rings.size()), raised ? highlight : shadow, raised ? shadow : highlight});
  }
  return rings;
}

TRect TPanel::ClientRect() const {
  const int inset = (bevelOuter_ != TBevelCut::bvNone ? bevelWidth_ : 0) +
                    (bevelInner_ != TBevelCut::bvNone ? bevelWidth_ : 0);
  return TRect{inset, inset, Width() - inset, Height() - inset};
}

TPropertyResult TPanel::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const std::initializer_list<std::pair<const char*, TBevelCut>> cuts{
      {"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered}, {"bvRaised", TBevelCut::bvRaised}};
  static const TPropertyTable<TPanel> table{
      {"BevelOuter", Enum(&TPanel::bevelOuter_, cuts, &TPanel::Invalidate)},
      {"BevelInner", Enum(&TPanel::bevelInner_, cuts, &TPanel::Invalidate)},
      {"BevelWidth", Member(&TPanel::bevelWidth_, &TPanel::Invalidate)},
      {"ReadAtOpen", Member(&TPanel::readAtOpen_)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

}  // namespace platform
