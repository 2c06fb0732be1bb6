#pragma once
// A horizontal slider. It keeps its position, always within Min to Max, and
// takes the binding's scroll notifications (a key step, a page step of a
// click on the track, each step of a drag, the release of the key or the
// mouse button). OnChange follows every one of them, whether or not the
// position moved, once the position is the new one.
//
// Keys: Left and Down step back by LineSize, Right and Up forward, Page Down
// and Page Up by PageSize, Home and End to Min and Max; the release of any
// of them notifies once more. Shift makes no difference (as in most
// toolkits); with Ctrl, Alt or Meta a key is not the slider's but the
// system's (the browser's Back on Alt+Left, for one).
//
// Pointer: a drag of the thumb tracks it to each position under the grip and
// notifies once more at the release. A press on the track beside the thumb
// pages towards the pointer at once and, while the button is held, repeats
// (held_press.h: after 400 ms, then every 100 ms) for as long as the pointer
// lies beyond the thumb's position; the release notifies once more. The
// wheel tracks the thumb by LineSize a line, and notifies once more.
// Assistive technology's Increase and Decrease are a step of LineSize and
// its release, as an arrow key; SetValue a drag to the value and its release.

#include <string>

#include "platform/controls.h"
#include "platform/held_press.h"

namespace platform {

enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// A scroll notification, as the binding reports it: scLineUp and scPageUp
// move towards Max, scLineDown and scPageDown towards Min, scHome and scEnd
// to Min and Max, scTrack to the given position (a drag, or a value that
// assistive technology set), scEndScroll the release.
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scHome, scEnd, scTrack, scEndScroll };

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* owner);

  int Position() const { return position_; }
  // From code: raises OnChange only when the value changes.
  void SetPosition(int position);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int LineSize() const { return lineSize_; }
  int PageSize() const { return pageSize_; }
  int Frequency() const { return frequency_; }
  TTickMark TickMarks() const { return tickMarks_; }
  // The unit of the position ("cm"), with which assistive technology reads
  // it out (accessible.h); empty for a bare number.
  const std::string& ValueUnit() const { return valueUnit_; }

  TNotifyEvent OnChange;

  // One scroll notification from the binding: the position moves (clamped)
  // and OnChange runs through the dispatch.
  void Scroll(TScrollCode code, int position = 0);
  bool KeyDown(TKey key, unsigned shift) override;
  bool KeyUp(TKey key, unsigned shift) override;
  void OnPointerDown(TPart part, int at) override;
  void OnPointerMove(int at) override;
  void OnPointerUp() override;
  void OnWheel(int lines) override;
  bool OnAction(TAccessibleAction action, double value) override;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;

  // The slider's scroll notification: runs OnChange through the dispatch.
  void Changed();

 private:
  void moveTo(int position);
  void applyRange();
  bool pointerBeyond() const;

  int position_ = 0;
  int min_ = 0;
  int max_ = 10;
  int lineSize_ = 1;
  int pageSize_ = 2;
  int frequency_ = 1;
  TTickMark tickMarks_ = TTickMark::tmBoth;
  std::string valueUnit_;
  TPart pressed_ = TPart::Whole;  // the part that the pointer holds
  int pointerAt_ = 0;             // the position under the pointer
  THeldPress paging_;
};

// The scroll code of a key on a slider, or false for a key that is not the
// slider's (with Ctrl, Alt or Meta, or another key).
bool SliderScrollCode(TKey key, unsigned shift, TScrollCode& code);

}  // namespace platform
