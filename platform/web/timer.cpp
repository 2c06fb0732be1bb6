// The web binding's timer: the page's timer on a drift-free schedule
// (page.js).
#include "platform/web/toolkit.h"

#include "platform/web/dom.h"

namespace platform {
namespace {

class WebTimer : public TTimerPeer {
 public:
  explicit WebTimer(std::function<void()> tick) {
    web::Listen(handle_, [tick = std::move(tick)](web::EventKind kind, int, int) {
      if (kind != web::EventKind::Tick) return false;
      tick();
      return true;
    });
  }
  ~WebTimer() override {
    web::StopTimer(handle_);
    web::Unlisten(handle_);
  }
  bool Start(int intervalMs) override {
    web::StartTimer(handle_, intervalMs);
    return true;
  }
  void Stop() override { web::StopTimer(handle_); }

 private:
  web::Handle handle_ = web::NewHandle();
};

}  // namespace

std::unique_ptr<TTimerPeer> MakeWebTimer(std::function<void()> tick) { return std::make_unique<WebTimer>(std::move(tick)); }

}  // namespace platform
