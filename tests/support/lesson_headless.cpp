// The lesson's fixture on the headless binding: the time, the keys and the
// pointer are the test's.
#include "platform/headless/headless.h"
#include "tests/support/lesson_fixture.h"

namespace velmora_test {

void SettleBinding() { platform::headless::Reset(); }

}  // namespace velmora_test
