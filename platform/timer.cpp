#include "platform/timer.h"

#include <QTimer>

#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/form.h"

namespace platform {
namespace {
std::function<bool()>& refusalHook() {
  static std::function<bool()> hook;
  return hook;
}
}  // namespace

void TTimer::SetRefusalHook(std::function<bool()> refuse) { refusalHook() = std::move(refuse); }

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  // A precise timer keeps the 100 ms period to the millisecond, so that a run
  // of T seconds also lasts T seconds on the clock.
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer() = default;

void TTimer::Tick() {
  if (OnTimer) Application()->Dispatch([this] { OnTimer(this); });
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  update();
}

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  if (timer_->isActive()) {
    timer_->stop();
    update();
  }
}

void TTimer::update() {
  if (!enabled_ || interval_ <= 0 || !OnTimer) {
    timer_->stop();
    return;
  }
  const bool refused = refusalHook() && refusalHook()();
  if (!refused) {
    timer_->setInterval(interval_);
    timer_->start();
  }
  if (refused || !timer_->isActive()) {
    enabled_ = false;
    throw Exception(kNoTimerMessage);
  }
}

bool TTimer::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Enabled") {
    enabled_ = value.AsBool();
    return true;
  }
  if (name == "Interval") return interval_ = value.AsInt(), true;
  return TComponent::SetProperty(name, value);
}

void TTimer::Loaded() {
  if (enabled_) update();
}

bool TTimer::BindEvent(const std::string& event, const std::string& method, TForm& form) {
  if (event != "OnTimer") return false;
  OnTimer = form.FindMethod<void(TObject*)>(method);
  return static_cast<bool>(OnTimer);
}

}  // namespace platform
