#pragma once
// When a started program's first pixels reach the X server: the runner asks
// the server (DAMAGE extension) to report every drawing into each top-level
// window as it is created, and notes when the first report arrives. Neither a
// window's mapping nor the process's own end says when it was drawn: the one
// comes before the font work, the other after it.

#include <sys/types.h>

#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace bench {

class DamageWatch {
 public:
  DamageWatch() = default;
  ~DamageWatch();
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;

  // Connects to $DISPLAY; false with the reason when the server has no DAMAGE.
  bool Open(std::string& error);

  struct Frames {
    std::int64_t firstNs = -1;  // CLOCK_MONOTONIC when the first drawing was reported
    std::int64_t lastNs = -1;   // ... and the last one before the process ended
    int reports = 0;
  };
  // Watches until the process ends (it is not reaped here).
  Frames WatchUntilExit(pid_t pid);

 private:
  void handleEvents(Frames& frames);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint8_t damageEvent_ = 0;
};

}  // namespace bench
