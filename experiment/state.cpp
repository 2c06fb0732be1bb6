/*
 * Builds the one shared state object on the first State() call.
 */
#include "experiment/state.h"

namespace experiment {

ExperimentState& State() {
  static ExperimentState state;
  return state;
}

}  // namespace experiment
