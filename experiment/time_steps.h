#pragma once
// The steps of 0.1 s by which the spinner and the timer change the time text.

#include <string>

#include "platform/extended.h"

namespace experiment {

// The 64-bit value nearest to 0.1, widened: it lies above 0.1 by about
// 5.55e-18, which is what makes the text "0.1" fail the 0.1 test.
inline constexpr platform::Extended kStep = platform::Extended(0.1);

// True when the text's value exceeds the step: the field shows more than 0.1.
bool ExceedsStep(const std::string& timeText);

// The text of (value + step), the sum rounded to 64 bits.
std::string StepUp(const std::string& timeText);

// The text of (value - step) when the 0.1 test passes; otherwise the text stays.
std::string StepDown(const std::string& timeText);

// The timer's count-down: the same difference formed through Variant
// arithmetic (text variant minus double variant, result to text).
std::string CountDown(const std::string& timeText);

}  // namespace experiment
