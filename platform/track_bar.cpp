#include "platform/track_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::TrackBar);
  SetTabStop(true);
  applyRange();
}

void TTrackBar::moveTo(int position) {
  position = std::clamp(position, min_, std::max(min_, max_));
  if (position == position_) return;
  position_ = position;
  ShowState(TShown::Value);
}

void TTrackBar::SetPosition(int position) {
  const int before = position_;
  moveTo(position);
  if (position_ != before) Changed();
}

void TTrackBar::Scroll(TScrollCode code, int position) {
  switch (code) {
    case TScrollCode::scLineUp: moveTo(position_ + lineSize_); break;
    case TScrollCode::scLineDown: moveTo(position_ - lineSize_); break;
    case TScrollCode::scPageUp: moveTo(position_ + pageSize_); break;
    case TScrollCode::scPageDown: moveTo(position_ - pageSize_); break;
    case TScrollCode::scHome: moveTo(min_); break;
    case TScrollCode::scEnd: moveTo(max_); break;
    case TScrollCode::scTrack: moveTo(position); break;
    case TScrollCode::scEndScroll: break;
  }
  // A toolkit that moved its own control already shows the clamped position.
  ShowState(TShown::Value);
  Changed();
}

bool SliderScrollCode(TKey key, unsigned shift, TScrollCode& code) {
  if (shift & kShortcutModifiers) return false;
  switch (key) {
    case TKey::Right: case TKey::Up: code = TScrollCode::scLineUp; return true;
    case TKey::Left: case TKey::Down: code = TScrollCode::scLineDown; return true;
    case TKey::PageUp: code = TScrollCode::scPageUp; return true;
    case TKey::PageDown: code = TScrollCode::scPageDown; return true;
    case TKey::Home: code = TScrollCode::scHome; return true;
    case TKey::End: code = TScrollCode::scEnd; return true;
    default: return false;
  }
}

bool TTrackBar::KeyDown(TKey key, unsigned shift) {
  TScrollCode code;
  if (!SliderScrollCode(key, shift, code)) return false;
  Scroll(code);
  return true;
}

bool TTrackBar::KeyUp(TKey key, unsigned shift) {
  TScrollCode code;
  if (!SliderScrollCode(key, shift, code)) return false;
  Scroll(TScrollCode::scEndScroll);
  return true;
}

void TTrackBar::OnPointerDown(TPart part, int at) {
  if (part != TPart::Thumb && part != TPart::TrackBefore && part != TPart::TrackAfter) return;
  OnPointerUp();
  pressed_ = part;
  pointerAt_ = at;
  if (part == TPart::Thumb) return;
  // The press pages once whatever; each repeat only while the pointer lies
  // beyond the thumb.
  paging_.Begin([this, first = true]() mutable {
    if (!first && !pointerBeyond()) return false;
    first = false;
    Scroll(pressed_ == TPart::TrackAfter ? TScrollCode::scPageUp : TScrollCode::scPageDown);
    return pointerBeyond();
  });
}

// Whether the pointer lies beyond the thumb's position, on the side that the
// press pages towards.
bool TTrackBar::pointerBeyond() const {
  const int at = std::clamp(pointerAt_, min_, std::max(min_, max_));
  return pressed_ == TPart::TrackAfter ? position_ < at : position_ > at;
}

void TTrackBar::OnPointerMove(int at) {
  pointerAt_ = at;
  if (pressed_ == TPart::Thumb) Scroll(TScrollCode::scTrack, at);
}

void TTrackBar::OnPointerUp() {
  if (pressed_ == TPart::Whole) return;
  pressed_ = TPart::Whole;
  paging_.End();
  Scroll(TScrollCode::scEndScroll);
}

void TTrackBar::OnWheel(int lines) {
  if (lines == 0) return;
  Scroll(TScrollCode::scTrack, position_ + lines * lineSize_);
  Scroll(TScrollCode::scEndScroll);
}

bool TTrackBar::OnAction(TAccessibleAction action, double value) {
  switch (action) {
    case TAccessibleAction::Increase: Scroll(TScrollCode::scLineUp); break;
    case TAccessibleAction::Decrease: Scroll(TScrollCode::scLineDown); break;
    case TAccessibleAction::SetValue: Scroll(TScrollCode::scTrack, static_cast<int>(std::lround(value))); break;
    default: return false;
  }
  Scroll(TScrollCode::scEndScroll);
  return true;
}

void TTrackBar::Changed() {
  if (OnChange) Dispatch([this] { OnChange(this); });
}

void TTrackBar::applyRange() {
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  ShowState(TShown::Value);
}

TPropertyResult TTrackBar::SetProperty(const std::string& name, const TPropertyValue& value) {
  static const TPropertyTable<TTrackBar> table{
      {"Min", Member(&TTrackBar::min_, &TTrackBar::applyRange)},
      {"Max", Member(&TTrackBar::max_, &TTrackBar::applyRange)},
      {"LineSize", Member(&TTrackBar::lineSize_, &TTrackBar::applyRange)},
      {"PageSize", Member(&TTrackBar::pageSize_, &TTrackBar::applyRange)},
      {"Frequency", Member(&TTrackBar::frequency_, &TTrackBar::applyRange)},
      {"Position", Call(&TTrackBar::moveTo)},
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
