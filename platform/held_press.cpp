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

bool THeldPress::Held() const { return current() == this; }

void THeldPress::Begin(std::function<bool()> act, std::function<void()> ended) {
  EndAny();
  act_ = std::move(act);
  ended_ = std::move(ended);
  current() = this;
  if (!timer_) timer_ = Toolkit().MakeTimer([this] { repeat(); });
  timer_->Start(kRepeatDelayMs);
  // The act may end the hold itself (its handler's error box).
  if (!act_()) End();
}

void THeldPress::repeat() {
  if (!Held()) return;
  timer_->Start(kRepeatPeriodMs);
  if (!act_()) End();
}

void THeldPress::End() {
  if (timer_) timer_->Stop();
  if (!Held()) return;
  current() = nullptr;
  if (ended_) ended_();
}

void THeldPress::EndAny() {
  if (THeldPress* held = current()) held->End();
}

}  // namespace platform
