// Integer parse: any bytes either give the value that an independent reading
// of the same form gives, or fail with the conversion error that quotes them.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "experiment/number_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/exceptions.h"

namespace {

// The accepted form read with std::from_chars: spaces, sign, an optional
// hexadecimal prefix, then nothing but digits of the base.
std::optional<std::int32_t> Reference(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  // After a lone sign i equals the text's size; compare accepts that position and simply finds no
  // match.
  if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  } else if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // A bare sign or prefix, such as "-" or "$", has no digits, and a second sign, as in "--1", is
  // refused.
  if (first == last || *first == '-' || *first == '+') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(first, last, magnitude, base);
  // Stopping before the end rejects trailing characters, spaces included; the error code also
  // catches digits that overflow 64 bits.
  if (end != last || error != std::errc()) return std::nullopt;
  // The bound admits 2147483648 itself, so that "-$80000000" can give -2147483648. It also keeps
  // the signed conversion and negation below within range.
  if (magnitude > (std::uint64_t{1} << 31)) return std::nullopt;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  // Only a positive 2147483648 is still too large here; the lower end needs no test, as the
  // magnitude is already bounded.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Reference(text);
  try {
    const std::int32_t value = experiment::ParseInteger(text);
    fuzz::Check(expected.has_value() && *expected == value, "the parse agrees with the reference",
                fuzz::Quoted(text) + " gave " + std::to_string(value));
    // This round trip runs inside the try: if the printed text failed to parse, the handler would
    // report it, because expected holds a value.
    fuzz::Check(experiment::ParseInteger(experiment::IntegerText(value)) == value, "the integer text reads back",
                std::to_string(value));
  } catch (const platform::EConvertError& error) {
    // The detail string is built even when the check holds, so value_or supplies a number when
    // expected is empty.
    fuzz::Check(!expected.has_value(), "only texts outside the form fail",
                fuzz::Quoted(text) + " should give " + std::to_string(expected.value_or(0)));
    fuzz::Check(error.Message() == "'" + text + "' は整数ではありません", "the message quotes the text",
                fuzz::Quoted(error.Message()));
  }
  return 0;
}
