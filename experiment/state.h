#pragma once
// The experiment's shared state: five values that the window's handlers share.
// They live as long as the process and are zero until the window is created.

#include <cstdint>

namespace experiment {

struct ExperimentState {
  std::int32_t StartPosition = 0;  // cm, start mark of the current or last run
  double TimerSetting = 0.0;       // s, run time of the current or last run
  std::int32_t TickCount = 0;      // ticks since the current or last run started
  bool Positioning = false;        // true while the pupil chooses a start mark
  bool AlwaysShowScale = false;    // copy of the context-menu item's check mark

  bool ShowScale() const { return Positioning || AlwaysShowScale; }
};

// The one state of the process.
ExperimentState& State();

}  // namespace experiment
