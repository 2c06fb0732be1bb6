#include "experiment/motion.h"

#include "experiment/time_steps.h"

namespace experiment {

namespace {
// Half the acceleration in cm/s², held as a 32-bit constant; 10 is exact in
// any precision, so only the type of the product matters.
constexpr float kHalfAcceleration = 10.0f;
}  // namespace

double PositionAtTick(std::int32_t startPosition, std::int32_t tickCount) {
  using platform::Extended;
  const Extended t = Extended(tickCount) * kStep;
  const Extended s = Extended(startPosition) - t * t * Extended(kHalfAcceleration);
  return s.ToDouble();
}

}  // namespace experiment
