// The desktop binding's timer: a precise QTimer.
#include <QTimer>

#include "platform/qt/toolkit.h"

namespace platform {
namespace {

class QtTimer : public TTimerPeer {
 public:
  explicit QtTimer(std::function<void()> tick) {
    // A precise timer keeps the 100 ms period to the millisecond, so that a
    // run of T seconds also lasts T seconds on the clock.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
  }
  bool Start(int intervalMs) override {
    timer_.start(intervalMs);
    return timer_.isActive();
  }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<TTimerPeer> QtToolkit::MakeTimer(std::function<void()> tick) {
  return std::make_unique<QtTimer>(std::move(tick));
}

}  // namespace platform
