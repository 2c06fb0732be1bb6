#include "experiment/time_steps.h"

#include "experiment/number_text.h"
#include "experiment/variant.h"

namespace experiment {

bool ExceedsStep(const std::string& timeText) { return ParseDecimal(timeText) > kStep; }

std::string StepUp(const std::string& timeText) {
  return DecimalText(static_cast<double>(ParseDecimal(timeText) + kStep));
}

std::string StepDown(const std::string& timeText) {
  const long double value = ParseDecimal(timeText);
  if (!(value > kStep)) return timeText;
  return DecimalText(static_cast<double>(value - kStep));
}

std::string CountDown(const std::string& timeText) {
  return (Variant(timeText) - Variant(static_cast<double>(kStep))).AsText();
}

}  // namespace experiment
