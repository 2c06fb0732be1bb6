#include "platform/held_press.h"

namespace platform {
namespace {
THeldPress*& current() {
  static THeldPress* held = nullptr;
  return held;
}
}  // namespace

THeldPress::~THeldPress() {
  if (current() == this) current() = nullptr;
}

void THeldPress::Begin(std::function<bool()> act, std::function<void()> ended) {
  EndAny();
  act_ = std::move(act);
  ended_ = std::move(ended);
  held_ = true;
  current() = this;
  if (!timer_) timer_ = Toolkit().MakeTimer([this] { repeat(); });
  timer_->Start(kRepeatDelayMs);
  // The act may end the hold itself (its handler's error box).
  if (!act_()) End();
}

void THeldPress::repeat() {
  if (!held_) return;
  timer_->Start(kRepeatPeriodMs);
  if (!act_()) End();
}

void THeldPress::End() {
  if (timer_) timer_->Stop();
  if (current() == this) current() = nullptr;
  if (!held_) return;
  held_ = false;
  if (ended_) ended_();
}

void THeldPress::EndAny() {
  if (THeldPress* held = current()) held->End();
}

}  // namespace platform
