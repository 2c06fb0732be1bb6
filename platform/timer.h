#pragma once
// A timer on the GUI thread: OnTimer every Interval ms while Enabled.
// Assigning Enabled the value it has changes nothing: enabling a running
// timer neither restarts its period nor adds a tick.

#include <functional>
#include <memory>

#include "platform/component.h"
#include "platform/peer.h"

namespace platform {

inline constexpr const char* kNoTimerMessage = "タイマーを取得できません";

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  // Raises Exception("タイマーを取得できません") when no timer can be had;
  // the timer then stays disabled.
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }

  // One tick, as the timer raises it (through the guarded dispatch).
  void Tick();

  TNotifyEvent OnTimer;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;
  void Loaded() override;

  // Tests make the system refuse timers: while the hook returns true, no
  // timer can be had.
  static void SetRefusalHook(std::function<bool()> refuse);

 private:
  void update();

  std::unique_ptr<TTimerPeer> peer_;
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace platform
