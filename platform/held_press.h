#pragma once
// A press held down and repeated by the core, for every binding alike: it
// acts at once, again after 400 ms and then every 100 ms, until it is let
// go, until the act has nothing more to do, or until an error box opens
// (which ends every held press: its release would never come, and every
// repeat would open another box). The spinner's arrows and the slider's
// track repeat by it, each with its own timer; one press is held at a time.

#include <functional>
#include <memory>

#include "platform/peer.h"

namespace platform {

class THeldPress {
 public:
  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatPeriodMs = 100;

  THeldPress() = default;
  ~THeldPress();
  THeldPress(const THeldPress&) = delete;
  THeldPress& operator=(const THeldPress&) = delete;

  // Holds: act runs now and at every repeat, and returns false when there is
  // nothing more to repeat; ended runs when the hold ends, however it ends.
  // A press held elsewhere ends first.
  void Begin(std::function<bool()> act, std::function<void()> ended = {});
  // Lets go; nothing when nothing is held.
  void End();
  bool Held() const;

  // Ends the press that is held on any control.
  static void EndAny();

 private:
  void repeat();

  std::function<bool()> act_;
  std::function<void()> ended_;
  std::unique_ptr<TTimerPeer> timer_;
};

}  // namespace platform
