// The time field's steps of 0.1: the 0.1 test, the spinner's up and down
// steps, the timer's count-down through Variant, and the stored run time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/number_text.h"
#include "experiment/time_steps.h"
#include "experiment/variant.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "tests/support/number_texts.h"

namespace {

using namespace experiment;

using TimeSteps = velmora_test::SeparatorTest;
using velmora_test::Tenths;

TEST_F(TimeSteps, TheStepIsThe64BitTenthWidened) {
  EXPECT_EQ(kStep, platform::Extended(0.1));
  EXPECT_GT(kStep, platform::Extended(1) / 10);  // the extended tenth, by about 5.55e-18
}

TEST_F(TimeSteps, TheTenthTestAsksWhetherTheFieldShowsMoreThanATenth) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"0.1", false}, {"0.10", false}, {"0", false},  {"-5", false}, {"0.09", false},
      {"0.2", true},  {"0.11", true},  {"1", true},   {"10.1", true},
  };
  for (const auto& [text, exceeds] : cases) EXPECT_EQ(ExceedsStep(text), exceeds) << text;
  // A parse held in 64 bits would equal the step, and fail as well.
  EXPECT_FALSE(platform::Extended(ParseDecimal("0.1").ToDouble()) > kStep);
}

TEST_F(TimeSteps, TenUpStepsFromTheFirstText) {
  const std::vector<std::string> expected = {"0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "1.1"};
  std::string text = "0.1";
  for (const std::string& next : expected) {
    text = StepUp(text);
    EXPECT_EQ(text, next);
  }
}

TEST_F(TimeSteps, SingleStepsAtTheTurningPoints) {
  struct Case {
    std::string (*step)(const std::string&);
    std::string from, to;
  };
  const std::vector<Case> cases = {
      {StepUp, "9.9", "10"},  {StepUp, "10", "10.1"},   {StepDown, "1", "0.9"},  {StepDown, "0.2", "0.1"},
      {StepDown, "10", "9.9"}, {StepDown, "0.1", "0.1"}, {StepDown, "0", "0"},    {StepDown, "0.10", "0.10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step(c.from), c.to) << c.from;
}

// The spinner's whole range, up and back down through the same texts.
TEST_F(TimeSteps, AHundredStepsUpAndBackDown) {
  std::vector<std::string> up = {"0.1"};
  for (int i = 0; i < 100; ++i) up.push_back(StepUp(up.back()));
  for (int k = 1; k <= 101; ++k) ASSERT_EQ(up[k - 1], Tenths(k));
  EXPECT_EQ(up.back(), "10.1");

  std::string text = up.back();
  for (int i = 99; i >= 0; --i) {
    text = StepDown(text);
    ASSERT_EQ(text, up[i]);
  }
  EXPECT_EQ(StepDown(text), "0.1");
}

TEST_F(TimeSteps, TenThousandUpStepsKeepTheOneDecimalForm) {
  std::string text = "0.1";
  for (int k = 2; k <= 10001; ++k) {
    text = StepUp(text);
    ASSERT_EQ(text, Tenths(k));
  }
  EXPECT_EQ(text, "1000.1");
}

// A run set to 2: nineteen count-down texts, then the tick that finds "0.1"
// ends the run and the stored setting is written back.
TEST_F(TimeSteps, TheCountDownOfATwoSecondRun) {
  const double timerSetting = static_cast<double>(ParseDecimal("2"));
  const std::vector<std::string> expected = {"1.9", "1.8", "1.7", "1.6", "1.5", "1.4", "1.3", "1.2", "1.1", "1",
                                             "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"};
  std::vector<std::string> written;
  std::string field = "2";
  while (ExceedsStep(field)) {
    field = CountDown(field);
    written.push_back(field);
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(DecimalText(timerSetting), "2");
}

// The two routes to the next lower text agree for every text the field can
// hold; a sample of longer texts reaches towards 10^14.
TEST_F(TimeSteps, CountDownAgreesWithTheDownStep) {
  std::vector<long long> tenths;
  for (long long k = 2; k <= 20000; ++k) tenths.push_back(k);
  for (long long k = 999999999999999; k > 20000; k = k / 3 * 2 + 1) tenths.push_back(k);
  for (long long k : tenths) {
    const std::string text = Tenths(k);
    const std::string down = CountDown(text);
    ASSERT_EQ(down, StepDown(text)) << text;
    ASSERT_EQ(down, Tenths(k - 1)) << text;
  }
}

TEST_F(TimeSteps, StepsUnderACommaLocale) {
  platform::SetDecimalSeparator(",");
  EXPECT_EQ(StepUp("0.1"), "0,2");  // the layout's first text still reads
  EXPECT_EQ(StepUp("0,9"), "1");
  EXPECT_EQ(StepDown("1"), "0,9");
  EXPECT_EQ(CountDown("2,5"), "2,4");
  EXPECT_FALSE(ExceedsStep("0,1"));
  EXPECT_TRUE(ExceedsStep("0,2"));
}

TEST_F(TimeSteps, ABrokenTimeTextStopsEveryStepWithTheParseMessage) {
  for (auto step : {StepUp, StepDown, CountDown}) {
    try {
      step("1.5 s");
      ADD_FAILURE() << "no failure";
    } catch (const platform::EConvertError& error) {
      EXPECT_EQ(error.Message(), "'1.5 s' は浮動小数点数ではありません");
    }
  }
}

// ---- Variant ----

TEST_F(TimeSteps, VariantSubtractionGivesANumberVariant) {
  const Variant difference = Variant(std::string("2")) - Variant(static_cast<double>(kStep));
  EXPECT_FALSE(difference.IsText());
  EXPECT_EQ(difference.AsDouble(), 1.9);
  EXPECT_EQ(difference.AsText(), "1.9");

  const Variant text(std::string("0.10"));
  EXPECT_TRUE(text.IsText());
  EXPECT_EQ(text.AsText(), "0.10");  // a text variant keeps its text as written
  EXPECT_EQ(text.AsDouble(), 0.1);
  EXPECT_EQ(Variant(2.5).AsText(), "2.5");
}

// The difference is formed in extended precision and then rounded to 64
// bits: a rounding twice over, which on these operands lands one unit away
// from the 64-bit difference.
TEST_F(TimeSteps, VariantSubtractsInExtendedPrecision) {
  const double a = 2031010.9211155144, b = 1.3925185339758188;
  volatile double direct = a - b;
  EXPECT_EQ(direct, 2031009.5285969803);
  EXPECT_EQ((Variant(a) - Variant(b)).AsDouble(), 2031009.5285969805);
}

TEST_F(TimeSteps, VariantTextThatIsNoNumberFails) {
  for (const std::string text : {"abc", "1e400"}) {
    try {
      Variant(text).AsDouble();
      ADD_FAILURE() << text << ": no failure";
    } catch (const platform::EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text + "' は浮動小数点数ではありません");
    }
  }
}

}  // namespace
