/*
 * Runs a toolkit timer whose ticks reach OnTimer through Dispatch. Construction only makes the
 * peer; Loaded and SetEnabled call update, which starts or stops it according to the switch, the
 * interval and the handler. OnTimer must be bound before Loaded runs, since update starts nothing
 * without a handler.
 */
#include "platform/timer.h"

#include "platform/dispatch.h"
#include "platform/exceptions.h"
#include "platform/property_table.h"
#include "platform/published.h"

namespace platform {
namespace {
std::function<bool()>& refusalHook() {
  static std::function<bool()> hook;
  return hook;
}
}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner), peer_(Toolkit().MakeTimer([this] { Tick(); })) {}

TTimer::~TTimer() { peer_->Stop(); }

void TTimer::SetRefusalHook(std::function<bool()> refuse) { refusalHook() = std::move(refuse); }

void TTimer::Tick() {
  if (OnTimer) Dispatch([this] { OnTimer(this); });
}

void TTimer::SetEnabled(bool enabled) {
  // enabled_ begins as true, so SetEnabled(true) before Loaded returns here and starts nothing.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  update();
}

void TTimer::update() {
  if (!enabled_ || interval_ <= 0 || !OnTimer) {
    peer_->Stop();
    return;
  }
  const bool refused = refusalHook() && refusalHook()();
  if (refused || !peer_->Start(interval_)) {
    // Cleared before the throw, so that a later SetEnabled(true) counts as a change and tries
    // again.
    enabled_ = false;
    throw Exception(kNoTimerMessage);
  }
}

TPropertyResult TTimer::SetProperty(const std::string& name, const TPropertyValue& value) {
  // The timer starts in Loaded, once its handler is bound.
  static const TPropertyTable<TTimer> table{
      {"Enabled", Member(&TTimer::enabled_)},
      {"Interval", Member(&TTimer::interval_)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TComponent::SetProperty(name, value); });
}

void TTimer::Loaded() {
  if (enabled_) update();
}

bool TTimer::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnTimer") return platform::BindEvent(OnTimer, methods, method);
  return false;
}

}  // namespace platform
