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
#include "support/extended_print.h"
#include "tests/support/number_texts.h"

namespace {

using experiment::DecimalText;
using experiment::IntegerText;
using experiment::ParseDecimal;
using experiment::ParseInteger;
using platform::Extended;

// The extended value nearest to num/den, for integers that the format holds
// exactly: one correctly rounded division.
Extended Nearest(std::uint64_t num, std::uint64_t den) { return Extended(num) / Extended(den); }

// Restores the separator that a test changes to simulate a locale.
using NumberText = velmora_test::SeparatorTest;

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
    std::snprintf(printed, sizeof printed, "%.15g", c.value);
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

// The values on the right are the extended values nearest to the numbers
// (exact quotients rounded once, or the nearest value's bits), so equality
// shows that the parse rounds once.
TEST_F(NumberText, DecimalParseGivesTheNearestExtendedValue) {
  const std::vector<std::pair<std::string, Extended>> cases = {
      {"0.1", Nearest(1, 10)},
      {"2", 2},
      {"10.1", Nearest(101, 10)},
      {"1000.1", Nearest(10001, 10)},
      {"  1.5  ", 1.5},
      {"+3", 3},
      {"-0.25", -0.25},
      {".5", 0.5},
      {"5.", 5},
      {"007.50", 7.5},
      {"1E15", 1e15},
      {"1.5E-5", Nearest(15, 1'000'000)},
      {"1e+3", 1000},
      {"2.5e0", 2.5},
      {"0.000000000000000000000000001", Extended::FromBits(0x3FA5, 0x9E74D1B791E07E48)},  // 1e-27
      {"1234567890123456789", 1234567890123456789ULL},
      {"0.1234567890123456789", Nearest(1234567890123456789ULL, 10'000'000'000'000'000'000ULL)},
      {"123456789.0123456789", Nearest(1234567890123456789ULL, 10'000'000'000ULL)},
      {"99999999999999.9", Nearest(999999999999999ULL, 10)},
      {"1e4932", Extended::FromBits(0x7FFE, 0xD72CB2A95C7EF6CD)},
      {"1.000000000000000000e-20", Extended::FromBits(0x3FBC, 0xBCE5086492111AEB)},  // gathered zeros do not push the power past the exact ones
      {"0.10000000000000000000000", Nearest(1, 10)},
      // More than 19 digits: the integer is read exactly, then rounded once.
      {"18446744073709551615", 18446744073709551615ULL},  // 2^64 - 1, exact
      {"18446744073709551617", Extended(1ULL << 63) * 2},  // 2^64 + 1: a tie, to the even 2^64
      {"18446744073709551619", Extended(1ULL << 63) * 2 + 4},  // 2^64 + 3: a tie, to the even 2^64 + 4
      {"18446744073709551615.0000", 18446744073709551615ULL},
      {"1234567890123456789012345", Extended::FromBits(0x404F, 0x82B7079B53221EF1)},
      {"18446744073709551615" + std::string(30, '0'), Extended::FromBits(0x40A2, 0xC9F2C9CD04674EDE)},
  };
  for (const auto& [text, value] : cases) {
    const Extended parsed = ParseDecimal(text);
    EXPECT_TRUE(parsed.SameBits(value)) << "'" << text << "': " << testing::PrintToString(parsed) << " instead of "
                                        << testing::PrintToString(value);
  }
}

TEST_F(NumberText, DecimalParseOfZeroAndOfTheSeparatorAlone) {
  for (const std::string text : {"0", "-0", ".", "-.", "0.000", "0e99999", " .e5 "}) {
    EXPECT_TRUE(ParseDecimal(text).IsZero()) << "'" << text << "'";
  }
  EXPECT_TRUE(ParseDecimal("-0").SignBit());
}

// Texts of any length read in one pass: digits past the 4932nd only shift the
// exponent, and the exponent stops growing once any value would overflow or
// vanish.
TEST_F(NumberText, DecimalParseOfLongTexts) {
  EXPECT_EQ(ParseDecimal("0.1" + std::string(100000, '0')), Nearest(1, 10));
  EXPECT_EQ(ParseDecimal(std::string(100000, '0') + "1.5"), 1.5);
  EXPECT_TRUE(ParseDecimal("0." + std::string(100000, '0') + "1").IsZero());
  // 10^20 - 5 and 10^20 - 6 are nearest to 10^20 - 8 (a step of 8 there).
  EXPECT_EQ(ParseDecimal("99999999999999999995"), Extended(12499999999999999999ULL) * 8);
  EXPECT_EQ(ParseDecimal("99999999999999999994"), Extended(12499999999999999999ULL) * 8);
  EXPECT_EQ(ParseDecimal("1" + std::string(4932, '0')), Extended::FromBits(0x7FFE, 0xD72CB2A95C7EF6CD));
  EXPECT_TRUE(ParseDecimal("1e-99999999999999999999").IsZero());
  EXPECT_EQ(ParseDecimal("1" + std::string(5000, '0') + "e-5000"), 1);
  // Digits beyond the 4932nd count only as a nonzero tail.
  EXPECT_EQ(ParseDecimal("1." + std::string(6000, '0') + "1"), 1);
  EXPECT_EQ(ParseDecimal("2" + std::string(6000, '0') + "e-6000"), 2);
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
  EXPECT_EQ(ParseDecimal("0.1"), Nearest(1, 10));
  EXPECT_EQ(ParseDecimal("0,1"), Nearest(1, 10));
  EXPECT_EQ(ParseDecimal(",5"), 0.5);
  EXPECT_EQ(FailureMessage(ParseDecimal, "1,5.5"), "'1,5.5' は浮動小数点数ではありません");
  EXPECT_EQ(FailureMessage(ParseDecimal, "1,,5"), "'1,,5' は浮動小数点数ではありません");

  platform::SetDecimalSeparator("\u066B");
  EXPECT_EQ(ParseDecimal("2\u066B5"), 2.5);
  EXPECT_EQ(ParseDecimal("2.5"), 2.5);
  EXPECT_THROW(ParseDecimal("2\xD9" "5"), platform::EConvertError);  // half of the separator
}

TEST_F(NumberText, ASeparatorChangeBetweenWritingAndReading) {
  const std::string writtenWithFullStop = DecimalText(10.1);
  platform::SetDecimalSeparator(",");
  EXPECT_EQ(ParseDecimal(writtenWithFullStop), Nearest(101, 10));
  const std::string writtenWithComma = DecimalText(10.1);
  EXPECT_EQ(writtenWithComma, "10,1");
  EXPECT_EQ(ParseDecimal("2"), 2);  // a text without separator reads under any locale
  // Back to the full stop: the text written under the comma still reads,
  // and new texts take the full stop again.
  platform::SetDecimalSeparator(".");
  EXPECT_EQ(ParseDecimal(writtenWithComma), Nearest(101, 10));
  EXPECT_EQ(DecimalText(10.1), "10.1");
  EXPECT_EQ(FailureMessage(ParseDecimal, "10;1"), "'10;1' は浮動小数点数ではありません");
}

// ---- round trips ----

// Every one-decimal value below 10^14 comes back as the very text read; a
// sample covers short and full-length texts.
TEST_F(NumberText, OneDecimalTextsSurviveTheTripThroughA64BitValue) {
  const auto oneDecimal = [](long long tenths) { return velmora_test::Tenths(tenths); };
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
