// The settings controls: the spinner that sets the run time, the menu item
// that keeps the scale shown, and their bounds.
#include <string>
#include <vector>

#include "experiment/state.h"
#include "platform/error_box.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::State;
using platform::btNext;
using platform::btPrev;
using velmora_test::LessonTest;

using Settings = LessonTest;

using velmora_test::Tenths;

// The field runs one tenth ahead of the spinner: it starts at 0.1 with the position at 0, so press
// n leaves position n and the text for n + 1 tenths. At position 100 the field reads 10.1, and the
// next press is refused without a click being recorded.
TEST_F(Settings, AHundredUpperPressesGiveTenPointOneAndTheNextRaisesNothing) {
  for (int n = 1; n <= 100; ++n) {
    spin(btNext);
    ASSERT_EQ(form().Edit2->Text(), Tenths(n + 1)) << "press " << n;
  }
  EXPECT_EQ(spinnerClicks, std::vector<platform::TUDBtnType>(100, btNext));
  EXPECT_EQ(form().UpDown1->Position(), 100);
  spin(btNext);
  EXPECT_EQ(spinnerClicks.size(), 100u);
  EXPECT_EQ(form().Edit2->Text(), "10.1");
  // And all the way back through the same texts.
  for (int n = 99; n >= 0; --n) {
    spin(btPrev);
    ASSERT_EQ(form().Edit2->Text(), Tenths(n + 1));
  }
  EXPECT_EQ(spinnerClicks.size(), 200u);
}

TEST_F(Settings, TheLowerArrowRaisesNothingWhereTheSpinnerCannotMove) {
  spin(btPrev);
  EXPECT_TRUE(spinnerClicks.empty());
  EXPECT_EQ(form().Edit2->Text(), "0.1");

  const std::vector<std::string> texts{"0.2", "0.3", "0.4", "0.3", "0.2", "0.1"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    spin(i < 3 ? btNext : btPrev);
    EXPECT_EQ(form().Edit2->Text(), texts[i]);
  }
  // Emptied so that the check below sees only the press made at the lower bound.
  spinnerClicks.clear();
  spin(btPrev);
  EXPECT_TRUE(spinnerClicks.empty());
  EXPECT_EQ(form().Edit2->Text(), "0.1");
}

TEST_F(Settings, WhenFieldAndSpinnerDriftApartTheGuardKeepsTheFieldAtTheSmallest) {
  spin(btNext, 5);
  form().BitBtn1->Click();
  // Five presses gave 0.6 at position 5. Two ticks lower the field to 0.4 but leave the position
  // at 5. Of the five presses down, three bring the field to 0.1 and the last two move only the
  // position.
  tick(2);
  ASSERT_EQ(form().Edit2->Text(), "0.4");
  spin(btPrev, 5);
  EXPECT_EQ(spinnerClicks.size(), 10u);  // five up, five down: all raised
  EXPECT_EQ(form().Edit2->Text(), "0.1");
  EXPECT_EQ(form().UpDown1->Position(), 0);
  spin(btPrev);
  EXPECT_EQ(spinnerClicks.size(), 10u);
  EXPECT_FALSE(State().Positioning) << "the spinner touches no state";
}

}  // namespace
