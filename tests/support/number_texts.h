#pragma once
// Helpers of the tests that read and write number texts: the one-decimal
// text of a count of tenths, and a fixture that starts every test at the full
// stop and puts back the separator that the test changed.

#include <gtest/gtest.h>

#include <string>

#include "platform/format_settings.h"

namespace velmora_test {

// n tenths of a second as the time field writes them: "3.9", "4", "0.1".
inline std::string Tenths(long long n, const std::string& separator = ".") {
  std::string text = std::to_string(n / 10);
  if (n % 10 != 0) text += separator + std::to_string(n % 10);
  return text;
}

class SeparatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::DecimalSeparator();
    platform::SetDecimalSeparator(".");
  }
  void TearDown() override { platform::SetDecimalSeparator(saved_); }

 private:
  std::string saved_;
};

}  // namespace velmora_test
