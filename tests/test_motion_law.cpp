// The motion law s = s0 - 10 t^2 in extended precision, and the experiment's
// shared state.
#include <gtest/gtest.h>

#include "experiment/motion.h"
#include "experiment/state.h"

namespace {

using experiment::PositionAtTick;

// The last tick of each run: the products exceed the start mark by a hair,
// so the ball lies just beyond the foot (computed in 64 bits, the first two
// would be exactly 0).
TEST(MotionLaw, PositionsAtTheEndOfARun) {
  struct Case {
    int start, ticks;
    double position;
  };
  const Case cases[] = {
      {160, 40, -1.7763568394002505e-14},
      {40, 20, -4.440892098500626e-15},
      {0, 10, -10.000000000000002},
      {0, 5, -2.5000000000000004},
      {40, 1, 40 - 0.1},  // the shortest run
      {160, 0, 160.0},
      {200, 20, 160.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PositionAtTick(c.start, c.ticks), c.position) << c.start << " cm, " << c.ticks << " ticks";
  }
  const double t = 20 * 0.1;
  EXPECT_EQ(40 - t * t * 10, 0.0);
}

TEST(ExperimentState, OneZeroedStateForTheProcess) {
  experiment::ExperimentState& state = experiment::State();
  EXPECT_EQ(&state, &experiment::State());
  EXPECT_EQ(state.StartPosition, 0);
  EXPECT_EQ(state.TimerSetting, 0.0);
  EXPECT_EQ(state.TickCount, 0);
  EXPECT_FALSE(state.Positioning);
  EXPECT_FALSE(state.AlwaysShowScale);
}

TEST(ExperimentState, TheScaleShowsWhilePlacingOrWhenAlwaysOn) {
  experiment::ExperimentState state;
  for (bool positioning : {false, true}) {
    for (bool always : {false, true}) {
      state.Positioning = positioning;
      state.AlwaysShowScale = always;
      EXPECT_EQ(state.ShowScale(), positioning || always);
    }
  }
}

}  // namespace
