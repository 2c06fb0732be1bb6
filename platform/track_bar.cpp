#include "platform/track_bar.h"

#include "platform/dispatch.h"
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

bool TTrackBar::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Max") max_ = value.AsInt();
  else if (name == "Min") min_ = value.AsInt();
  else if (name == "LineSize") lineSize_ = value.AsInt();
  else if (name == "PageSize") pageSize_ = value.AsInt();
  else if (name == "Frequency") frequency_ = value.AsInt();
  else if (name == "Position") return peerSetPosition(value.AsInt()), true;
  else if (name == "Orientation") return value.AsText() == "trHorizontal";
  else if (name == "TickMarks") {
    if (value.AsText() == "tmBoth") tickMarks_ = TTickMark::tmBoth;
    else if (value.AsText() == "tmBottomRight") tickMarks_ = TTickMark::tmBottomRight;
    else if (value.AsText() == "tmTopLeft") tickMarks_ = TTickMark::tmTopLeft;
    else return false;
  } else if (name == "TickStyle") return value.AsText() == "tsAuto";
  else if (name == "SelStart" || name == "SelEnd") return value.AsInt() == 0;  // no selection is shown
  else return TWinControl::SetProperty(name, value);
  applyRange();
  return true;
}

bool TTrackBar::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnChange") return platform::BindEvent(OnChange, methods, method);
  return false;
}

}  // namespace platform
