#include "platform/canvas_changes.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// A picture drawn stroke by stroke without ever starting over keeps its
// strokes only up to this many; then its start counts as unknown again.
constexpr std::size_t kMaxStrokes = 1024;

}  // namespace

TChangeTracker::TChangeTracker(TRect whole) : whole_(whole) { startUnknown(); }

void TChangeTracker::startUnknown() {
  picture_.clear();
  TStroke unknown;
  unknown.args[0] = ++unknowns_;  // equal to no other start
  unknown.box = whole_;
  picture_.push_back(std::move(unknown));
}

void TChangeTracker::Record(TStroke stroke, bool startsOver) {
  if (startsOver) picture_.clear();
  else if (picture_.size() >= kMaxStrokes) startUnknown();
  picture_.push_back(std::move(stroke));
}

TRect TChangeTracker::TakeChanged() {
  std::size_t same = 0;
  while (same < shown_.size() && same < picture_.size() && shown_[same].SameAs(picture_[same])) ++same;
  TRect changed{};
  for (std::size_t i = same; i < shown_.size(); ++i) changed = changed.united(shown_[i].box);
  for (std::size_t i = same; i < picture_.size(); ++i) changed = changed.united(picture_[i].box);
  shown_ = picture_;
  return changed;
}

}  // namespace platform
