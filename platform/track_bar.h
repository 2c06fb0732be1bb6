#pragma once
// A horizontal slider. OnChange follows every scroll notification: each key
// step, each page step of a click on the track, each step of a drag, and once
// more when the key or the mouse button is released, whether or not the
// position moved.

#include <string>

#include "platform/controls.h"

namespace platform {

enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* owner);  // binding

  int Position() const;  // binding
  // From code: raises OnChange only when the value changes.
  void SetPosition(int position);
  int Min() const { return min_; }
  int Max() const { return max_; }
  // The unit of the position ("cm"), with which assistive technology reads
  // it out; empty for a bare number.
  const std::string& ValueUnit() const { return valueUnit_; }

  TNotifyEvent OnChange;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;

  // The slider's scroll notification: runs OnChange through the dispatch.
  void Changed();

 private:
  // The peer shows the position, clamped to the range, without a
  // notification; and takes range, steps and tick marks (binding).
  void peerSetPosition(int position);
  void applyRange();

  int min_ = 0;
  int max_ = 10;
  int lineSize_ = 1;
  int pageSize_ = 2;
  int frequency_ = 1;
  TTickMark tickMarks_ = TTickMark::tmBoth;
  std::string valueUnit_;
};

}  // namespace platform
