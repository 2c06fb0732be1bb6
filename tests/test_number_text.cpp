// The two number texts: the integer text and parse of the position field, the
// decimal text and parse of the time field, and the locale's separator.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "experiment/number_text.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"

namespace {

using experiment::DecimalText;
using experiment::IntegerText;
using experiment::ParseDecimal;
using experiment::ParseInteger;

// Restores the separator that a test changes to simulate a locale.
class NumberText : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = platform::DecimalSeparator(); platform::SetDecimalSeparator("."); }
  void TearDown() override { platform::SetDecimalSeparator(saved_); }

 private:
  std::string saved_;
};

template <typename Parse>
std::string FailureMessage(Parse parse, const std::string& text) {
  try {
    parse(text);
  } catch (const platform::EConvertError& error) {
    return error.Message();
  }
  return "(no failure)";
}

// ---- integer text and parse ----

TEST_F(NumberText, IntegerTextIsPrintfI) {
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {0, "0"}, {40, "40"}, {200, "200"}, {-7, "-7"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(IntegerText(value), text);
}

TEST_F(NumberText, IntegerParseGivesEveryWrittenIntegerBack) {
  for (std::int32_t value = -1000; value <= 1000; ++value) ASSERT_EQ(ParseInteger(IntegerText(value)), value);
  for (std::int32_t value : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()})
    EXPECT_EQ(ParseInteger(IntegerText(value)), value);
}

TEST_F(NumberText, IntegerParseReadsSignsSpacesAndHexadecimalForms) {
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"   40", 40},         {"+40", 40},          {"-40", -40},         {"-0", 0},
      {"007", 7},           {"$1F", 31},          {"x1f", 31},          {"X1F", 31},
      {"0x1F", 31},         {"0X1f", 31},         {"-$10", -16},        {"  +0x10", 16},
      {"$0000000000010", 16}, {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$7FFFFFFF", 2147483647}, {"-$80000000", std::numeric_limits<std::int32_t>::min()},
      {"-0x80000000", std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseInteger(text), value) << "'" << text << "'";
}

// Hexadecimal texts denote numbers, not 32-bit patterns: past the signed
// range they fail just as decimal ones do.
TEST_F(NumberText, IntegerParseFailsWithItsMessageOutsideTheForm) {
  const std::vector<std::string> cases = {
      "",   " ",     "+",   "-",     "$",     "0x",         "40 ",          "4 0",          "\t40",
      "4.0", "1e3",  "--1", "+-1",   "- 1",   "$-1",        "0x$1",         "$G",           "0xg",
      "00x5", "12a", "４０", "2147483648", "-2147483649", "$80000000", "$FFFFFFFF", "-$80000001",
      "99999999999999999999999", "0x100000000", std::string("4\0" "0", 3),
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(FailureMessage(ParseInteger, text), "'" + text + "' は整数ではありません") << "'" << text << "'";
  }
}

// ---- decimal text ----

TEST_F(NumberText, DecimalTextFixedAndExponentForms) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {10.0, "10"},
      {100.0, "100"},
      {0.5, "0.5"},
      {10.1, "10.1"},
      {0.05, "0.05"},
      {0.1 + 0.2, "0.3"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.0001, "0.0001"},  // the smallest magnitude in fixed form
      {0.00015, "0.00015"},
      {0.00001, "1E-5"},
      {1.5e-5, "1.5E-5"},
      {123456789012345.0, "123456789012345"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1e100, "1E100"},
      {-0.5, "-0.5"},
      {-1.5e-5, "-1.5E-5"},
      {-2.5000000000000004, "-2.5"},
      {-10.000000000000002, "-10"},
      {DBL_MAX, "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(DecimalText(value), text) << value;
}

TEST_F(NumberText, DecimalTextCarryAddsALeadingDigit) {
  EXPECT_EQ(DecimalText(9.9999999999999996), "10");
  EXPECT_EQ(DecimalText(std::nextafter(10.0, 0.0)), "10");  // 9.99999999999999822...
  EXPECT_EQ(DecimalText(-std::nextafter(10.0, 0.0)), "-10");
  EXPECT_EQ(DecimalText(std::nextafter(1.0, 0.0)), "1");  // 0.999999999999999888...
  // The carry can push a value out of the fixed form.
  EXPECT_EQ(DecimalText(std::nextafter(1e15, 0.0)), "1E15");  // 999999999999999.875
  EXPECT_EQ(DecimalText(std::nextafter(0.0001, 0.0)), "0.0001");
}

// Rounding 18 digits first and then half-up on the 16th is not one correct
// rounding to 15 digits: these values come out one unit higher than printf's.
TEST_F(NumberText, DecimalTextIsNotPrintf15g) {
  struct Case {
    double value;
    const char* rule;
    const char* printf15;
  };
  const Case cases[] = {
      // exact value 9892.41830065359499712...: digits 16 to 18 round to 500
      {9892.418300653595, "9892.4183006536", "9892.41830065359"},
      {220107.0642201835, "220107.064220184", "220107.064220183"},
      // an exact tie on the 16th digit: half-up, where printf rounds to even
      {123456789012344.5, "123456789012345", "123456789012344"},
  };
  for (const Case& c : cases) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.15Lg", static_cast<long double>(c.value));
    EXPECT_STREQ(printed, c.printf15);
    EXPECT_EQ(DecimalText(c.value), c.rule);
  }
}

TEST_F(NumberText, DecimalTextOfValuesThatNeverReachAField) {
  EXPECT_EQ(DecimalText(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(DecimalText(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(DecimalText(-std::numeric_limits<double>::infinity()), "-INF");
}

// ---- decimal parse ----

// The literals on the right are the extended values nearest to the numbers,
// so equality shows that the parse rounds once.
TEST_F(NumberText, DecimalParseGivesTheNearestExtendedValue) {
  const std::vector<std::pair<std::string, long double>> cases = {
      {"0.1", 0.1L},
      {"2", 2.0L},
      {"10.1", 10.1L},
      {"1000.1", 1000.1L},
      {"  1.5  ", 1.5L},
      {"+3", 3.0L},
      {"-0.25", -0.25L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"007.50", 7.5L},
      {"1E15", 1e15L},
      {"1.5E-5", 1.5e-5L},
      {"1e+3", 1000.0L},
      {"2.5e0", 2.5L},
      {"0.000000000000000000000000001", 1e-27L},
      {"1234567890123456789", 1234567890123456789.0L},
      {"0.1234567890123456789", 0.1234567890123456789L},
      {"123456789.0123456789", 123456789.0123456789L},
      {"99999999999999.9", 99999999999999.9L},
      {"1e4932", 1e4932L},
      {"1.000000000000000000e-20", 1e-20L},  // gathered zeros do not push the power past the exact ones
      {"0.10000000000000000000000", 0.1L},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << "'" << text << "'";
}

TEST_F(NumberText, DecimalParseOfZeroAndOfTheSeparatorAlone) {
  for (const std::string text : {"0", "-0", ".", "-.", "0.000", "0e99999", " .e5 "}) {
    EXPECT_EQ(ParseDecimal(text), 0.0L) << "'" << text << "'";
  }
  EXPECT_TRUE(std::signbit(ParseDecimal("-0")));
}

// Texts of any length read in one pass: digits past the 19th only shift the
// exponent (the first of them rounds), and the exponent stops growing once
// any value would overflow or vanish.
TEST_F(NumberText, DecimalParseOfLongTexts) {
  EXPECT_EQ(ParseDecimal("0.1" + std::string(100000, '0')), 0.1L);
  EXPECT_EQ(ParseDecimal(std::string(100000, '0') + "1.5"), 1.5L);
  EXPECT_EQ(ParseDecimal("0." + std::string(100000, '0') + "1"), 0.0L);
  EXPECT_EQ(ParseDecimal("99999999999999999995"), 1e20L);
  EXPECT_EQ(ParseDecimal("99999999999999999994"), 9999999999999999999e1L);
  EXPECT_LT(std::fabs(ParseDecimal("1234567890123456789012345") / 1.234567890123456789012345e24L - 1), 1e-18L);
  EXPECT_LT(std::fabs(ParseDecimal("1" + std::string(4932, '0')) / 1e4932L - 1), 1e-18L);
  EXPECT_EQ(ParseDecimal("1e-99999999999999999999"), 0.0L);
  EXPECT_EQ(ParseDecimal("1" + std::string(5000, '0') + "e-5000"), 1.0L);
}

TEST_F(NumberText, DecimalParseFailsWithItsMessageOutsideTheForm) {
  const std::vector<std::string> cases = {
      "",     " ",    "+",     "-",     "e5",     "E",    "1e",    "1e+",   "1e 5",  "1 .5",    "1..5",
      "1.5.", "abc",  "0x10",  "1,5",   "\t1",    "1\t",  "1.5f",  "inf",   "nan",   "--1",     "+-1",
      "- 1",  "1e5.5", "１",   "1 2",   "1e4933", "1.2e4932", "1" + std::string(4933, '0'),
      "1e99999999999999999999", "%s",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(FailureMessage(ParseDecimal, text), "'" + text + "' は浮動小数点数ではありません")
        << "'" << text << "'";
  }
}

// ---- the locale's separator ----

TEST_F(NumberText, TextsUseTheSeparatorOfTheMoment) {
  platform::SetDecimalSeparator(",");
  EXPECT_EQ(DecimalText(10.1), "10,1");
  EXPECT_EQ(DecimalText(0.0001), "0,0001");
  EXPECT_EQ(DecimalText(-1.5e-5), "-1,5E-5");
  EXPECT_EQ(DecimalText(2.0), "2");
  EXPECT_EQ(DecimalText(1e15), "1E15");
  platform::SetDecimalSeparator("\u066B");  // Arabic decimal separator, two bytes in UTF-8
  EXPECT_EQ(DecimalText(0.5), "0\u066B5");
}

// Both the locale's separator and the full stop read, so the layout's "0.1"
// and texts written before a change of separator still parse.
TEST_F(NumberText, ParseReadsTheLocaleSeparatorAndTheFullStop) {
  platform::SetDecimalSeparator(",");
  EXPECT_EQ(ParseDecimal("0.1"), 0.1L);
  EXPECT_EQ(ParseDecimal("0,1"), 0.1L);
  EXPECT_EQ(ParseDecimal(",5"), 0.5L);
  EXPECT_EQ(FailureMessage(ParseDecimal, "1,5.5"), "'1,5.5' は浮動小数点数ではありません");
  EXPECT_EQ(FailureMessage(ParseDecimal, "1,,5"), "'1,,5' は浮動小数点数ではありません");

  platform::SetDecimalSeparator("\u066B");
  EXPECT_EQ(ParseDecimal("2\u066B5"), 2.5L);
  EXPECT_EQ(ParseDecimal("2.5"), 2.5L);
  EXPECT_THROW(ParseDecimal("2\xD9" "5"), platform::EConvertError);  // half of the separator
}

TEST_F(NumberText, ASeparatorChangeBetweenWritingAndReading) {
  const std::string writtenWithFullStop = DecimalText(10.1);
  platform::SetDecimalSeparator(",");
  EXPECT_EQ(ParseDecimal(writtenWithFullStop), 10.1L);
  const std::string writtenWithComma = DecimalText(10.1);
  EXPECT_EQ(writtenWithComma, "10,1");
  EXPECT_EQ(ParseDecimal("2"), 2.0L);  // a text without separator reads under any locale
  // Back to the full stop: the text written under the comma still reads,
  // and new texts take the full stop again.
  platform::SetDecimalSeparator(".");
  EXPECT_EQ(ParseDecimal(writtenWithComma), 10.1L);
  EXPECT_EQ(DecimalText(10.1), "10.1");
  EXPECT_EQ(FailureMessage(ParseDecimal, "10;1"), "'10;1' は浮動小数点数ではありません");
}

// ---- round trips ----

// Every one-decimal value below 10^14 comes back as the very text read; a
// sample covers short and full-length texts.
TEST_F(NumberText, OneDecimalTextsSurviveTheTripThroughA64BitValue) {
  auto oneDecimal = [](long long tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
  };
  std::vector<long long> samples;
  for (long long k = 1; k <= 200000; ++k) samples.push_back(k);
  for (long long k = 999999999999999; k > 1000; k = k / 7 * 3) samples.push_back(k);
  for (long long k : samples) {
    const std::string text = oneDecimal(k);
    const double stored = static_cast<double>(ParseDecimal(text));
    ASSERT_EQ(DecimalText(stored), text);
  }
}

}  // namespace
