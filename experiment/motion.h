#pragma once
// The motion law of the marble on the slope.

#include <cstdint>

namespace experiment {

// s = s0 - t*t*10 with t = ticks * 0.1 (the 64-bit step), evaluated in that
// order in extended precision and rounded to 64 bits.
double PositionAtTick(std::int32_t startPosition, std::int32_t tickCount);

}  // namespace experiment
