/*
 * Reads layout text line by line into a tree of objects, without recursion. The parser keeps a
 * stack of the objects still open: an object line pushes one, a property line adds to the top one,
 * and an end line moves the top one into its parent or, when none is left, makes it the root. The
 * first character of a value decides how it is read. Errors throw with the number of the line last
 * read, so a missing end is reported at the end of the text.
 */
#include "platform/layout_parse.h"

#include <cctype>
#include <charconv>

#include "platform/exceptions.h"

namespace platform {
namespace {

// The newline is absent because the parser splits at it; the carriage return is here so that lines
// ending in CR LF read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Dots and leading digits pass, but value sends anything that starts with a digit to number before
// it asks here.
bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  TLayoutObject parse() {
    // The open objects, the form at the bottom and the innermost one on top.
    std::vector<TLayoutObject> stack;
    bool haveRoot = false;
    TLayoutObject root;
    std::size_t pos = 0;
    // With <= a text that ends in a newline yields one more, empty line, which is skipped. The
    // loop still ends, since pos becomes size + 1 after the last line: for "end" alone, end is 3
    // and pos 4.
    while (pos <= text_.size()) {
      std::size_t end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      line_++;
      const std::string_view line = trim(text_.substr(pos, end - pos));
      pos = end + 1;
      if (line.empty() || line.substr(0, 2) == "//") continue;
      if (line.substr(0, 7) == "object ") {
        // An empty stack after a root was seen means that the form is already closed.
        if (haveRoot && stack.empty()) fail("a second form after 'end'");
        stack.push_back(beginObject(line.substr(7)));
        haveRoot = true;
      } else if (line == "end") {
        if (stack.empty()) fail("'end' without 'object'");
        TLayoutObject done = std::move(stack.back());
        stack.pop_back();
        if (stack.empty()) root = std::move(done);
        else stack.back().children.push_back(std::move(done));
      } else {
        if (stack.empty()) fail("property outside an object");
        stack.back().properties.push_back(property(line));
      }
    }
    if (!stack.empty()) fail("missing 'end'");
    if (!haveRoot) fail("no form in the layout");
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { ThrowLayoutError(line_, what); }

  TLayoutObject beginObject(std::string_view header) {
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos) fail("expected 'object Name: TClass'");
    TLayoutObject object;
    object.name = std::string(trim(header.substr(0, colon)));
    object.className = std::string(trim(header.substr(colon + 1)));
    object.line = line_;
    if (!isIdentifier(object.name) || !isIdentifier(object.className)) fail("expected 'object Name: TClass'");
    return object;
  }

  TLayoutProperty property(std::string_view line) {
    // The first equals sign splits the line, so a text value may hold more of them, as in Caption
    // = 'a=b'.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) fail("expected 'Property = value'");
    TLayoutProperty p;
    p.name = std::string(trim(line.substr(0, eq)));
    // The two words of the format are no property, which the text could not
    // write back.
    if (!isIdentifier(p.name) || p.name == "object" || p.name == "end") fail("expected 'Property = value'");
    p.value = value(trim(line.substr(eq + 1)));
    p.line = line_;
    if (IsEventName(p.name) && p.value.kind != TPropertyValue::Kind::Identifier)
      fail(p.name + " names no method");
    return p;
  }

  TPropertyValue value(std::string_view s) {
    TPropertyValue v;
    if (s.empty()) fail("missing value");
    if (s.front() == '\'') return text(s);
    if (s.front() == '[') return set(s);
    if (s.front() == '-' || s.front() == '$' || std::isdigit(static_cast<unsigned char>(s.front()))) return number(s);
    if (!isIdentifier(s)) fail("invalid value " + std::string(s));
    v.kind = TPropertyValue::Kind::Identifier;
    v.text = std::string(s);
    return v;
  }

  TPropertyValue text(std::string_view s) {
    TPropertyValue v;
    v.kind = TPropertyValue::Kind::String;
    // Starts behind the opening quote. In 'it''s' the quote at index 3 is followed by another, so
    // one quote is added and both are passed over; the quote at index 6 is the last character and
    // ends the text as it's.
    for (std::size_t i = 1;; ++i) {
      if (i >= s.size()) fail("unterminated text");
      if (s[i] == '\'') {
        if (i + 1 < s.size() && s[i + 1] == '\'') {
          v.text += '\'';
          ++i;
          continue;
        }
        if (i + 1 != s.size()) fail("text after the closing quote");
        return v;
      }
      v.text += s[i];
    }
  }

  TPropertyValue set(std::string_view s) {
    if (s.back() != ']' || s.size() < 2) fail("unterminated set");
    TPropertyValue v;
    v.kind = TPropertyValue::Kind::Set;
    std::string_view inner = s.substr(1, s.size() - 2);
    while (true) {
      const std::size_t comma = inner.find(',');
      // Without a comma the count is npos, which takes the whole rest. Empty items are dropped, so
      // [] gives an empty set and [a,,b] gives two items.
      const std::string_view item = trim(inner.substr(0, comma));
      if (!item.empty() && !isIdentifier(item)) fail("invalid set " + std::string(s));
      if (!item.empty()) v.items.emplace_back(item);
      if (comma == std::string_view::npos) break;
      inner.remove_prefix(comma + 1);
    }
    return v;
  }

  TPropertyValue number(std::string_view s) {
    TPropertyValue v;
    v.kind = TPropertyValue::Kind::Integer;
    const bool hex = s.front() == '$';
    std::string_view digits = hex ? s.substr(1) : s;
    const bool negative = !digits.empty() && digits.front() == '-';
    // from_chars accepts a minus sign in base 16 as well, so $-1 has to be refused here.
    if (negative && hex) fail("invalid number " + std::string(s));
    // from_chars takes no plus sign and, for hexadecimal, no prefix: the
    // digits alone, the whole of them.
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, v.integer, hex ? 16 : 10);
    // Catches a value too large for the integer and anything left over: 12px stops at the p,
    // before last. $FF reads as 255.
    if (error != std::errc() || end != last || digits.empty()) fail("invalid number " + std::string(s));
    return v;
  }

  std::string_view text_;
  int line_ = 0;
};

}  // namespace

void ThrowLayoutError(int line, const std::string& what) {
  throw Exception("layout, line " + std::to_string(line) + ": " + what);
}

// The size test comes first so that name[2] exists: OnClick passes, On and Once do not.
bool IsEventName(const std::string& name) {
  return name.size() > 2 && name.compare(0, 2, "On") == 0 && std::isupper(static_cast<unsigned char>(name[2]));
}

TLayoutObject ParseLayout(std::string_view text) { return Parser(text).parse(); }

}  // namespace platform
