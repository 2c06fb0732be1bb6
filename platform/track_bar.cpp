#include "platform/track_bar.h"

#include "platform/dispatch.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {

void TTrackBar::SetPosition(int position) {
  const int before = Position();
  peerSetPosition(position);
  if (Position() != before) Changed();
}

void TTrackBar::Changed() {
  if (OnChange) Dispatch([this] { OnChange(this); });
}

TPropertyResult TTrackBar::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TTrackBar> table{
      {"Min", Member(&TTrackBar::min_, &TTrackBar::applyRange)},
      {"Max", Member(&TTrackBar::max_, &TTrackBar::applyRange)},
      {"LineSize", Member(&TTrackBar::lineSize_, &TTrackBar::applyRange)},
      {"PageSize", Member(&TTrackBar::pageSize_, &TTrackBar::applyRange)},
      {"Frequency", Member(&TTrackBar::frequency_, &TTrackBar::applyRange)},
      {"Position", Call(&TTrackBar::peerSetPosition)},
      {"ValueUnit", Member(&TTrackBar::valueUnit_, &TTrackBar::applyRange)},
      {"TickMarks", Enum(&TTrackBar::tickMarks_,
                         {{"tmBoth", TTickMark::tmBoth},
                          {"tmBottomRight", TTickMark::tmBottomRight},
                          {"tmTopLeft", TTickMark::tmTopLeft}},
                         &TTrackBar::applyRange)},
      {"Orientation", Only("trHorizontal")},
      {"TickStyle", Only("tsAuto")},
      {"SelStart", Only(0)},  // no selection is shown
      {"SelEnd", Only(0)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

bool TTrackBar::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnChange") return platform::BindEvent(OnChange, methods, method);
  return false;
}

}  // namespace platform
