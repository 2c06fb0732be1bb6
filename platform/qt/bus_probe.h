#pragma once
// Whether the session's buses answer, asked with a time limit before Qt's
// accessibility bridge connects to them: the bridge connects without one,
// so a bus that accepts the connection and never answers would hold the
// program for ever (no window, or a frozen one).

#include <chrono>
#include <string>

namespace platform {

// The line for stderr when a bus the bridge would use does not answer in
// time, or empty when every one answers (or is not there at all, which
// Qt's bridge finds out at once by itself).
struct BusVerdict {
  bool silent = false;
  bool sessionSilent = false;  // the session bus itself, not only the accessibility bus
  std::string line;
};
BusVerdict ProbeAccessibilityBuses(std::chrono::milliseconds limit);

// Keeps Qt's accessibility bridge away from the buses: it is pointed at an
// accessibility bus that refuses at once, which it then leaves alone. With
// SESSION too, Qt's other users of the session bus (the desktop portal's
// settings that Qt 6.8 reads as it starts, the menus' and tray's services)
// are pointed at a session bus that refuses at once: they connect without a
// time limit as the bridge does.
void KeepAccessibilityBridgeOff(bool session);

}  // namespace platform
