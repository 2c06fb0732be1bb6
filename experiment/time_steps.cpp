/*
 * Parses a time text, moves it by the step in extended precision and rounds to 64 bits before
 * printing.
 */
#include "experiment/time_steps.h"

#include "experiment/number_text.h"
#include "experiment/variant.h"

namespace experiment {

bool ExceedsStep(const std::string& timeText) { return ParseDecimal(timeText) > kStep; }

std::string StepUp(const std::string& timeText) {
  return DecimalText((ParseDecimal(timeText) + kStep).ToDouble());
}

std::string StepDown(const std::string& timeText) {
  const platform::Extended value = ParseDecimal(timeText);
  if (!(value > kStep)) return timeText;
  return DecimalText((value - kStep).ToDouble());
}

// There is no step test here, so "0.1" becomes "0": both operands round to the same 64-bit value.
std::string CountDown(const std::string& timeText) {
  return (Variant(timeText) - Variant(kStep.ToDouble())).AsText();
}

}  // namespace experiment
