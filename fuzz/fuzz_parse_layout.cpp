// Layout parse: any bytes either give a tree, which written out again in the
// layout's own format parses to the same tree, or fail with a message that
// names the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/exceptions.h"
#include "platform/layout_parse.h"

namespace {

using platform::TLayoutObject;
using platform::TPropertyValue;

// Gives the value in layout syntax, choosing by kind the one field that carries it.
std::string written(const TPropertyValue& value) {
  switch (value.kind) {
    case TPropertyValue::Kind::Integer:
      return std::to_string(value.integer);
    case TPropertyValue::Kind::Identifier:
      return value.text;
    case TPropertyValue::Kind::String: {
      std::string out = "'";
      // A quote inside a string is doubled, so it's becomes 'it''s' and does not end the literal
      // early.
      for (char c : value.text) out += c == '\'' ? std::string("''") : std::string(1, c);
      return out + "'";
    }
    case TPropertyValue::Kind::Set: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i) out += (i ? ", " : "") + value.items[i];
      return out + "]";
    }
  }
  return {};
}

// Properties go before children and both keep their order, since same() compares them position by
// position. Children recurse, each closing with its own end line.
void write(const TLayoutObject& object, std::string& out) {
  out += "object " + object.name + ": " + object.className + "\n";
  for (const auto& p : object.properties) out += p.name + " = " + written(p.value) + "\n";
  for (const auto& child : object.children) write(child, out);
  out += "end\n";
}

// All fields are compared whatever the kind, so the parser must also leave the fields a kind does
// not use equal in both trees.
bool same(const TPropertyValue& a, const TPropertyValue& b) {
  return a.kind == b.kind && a.integer == b.integer && a.text == b.text && a.items == b.items;
}

bool same(const TLayoutObject& a, const TLayoutObject& b) {
  if (a.name != b.name || a.className != b.className) return false;
  // Equal sizes are required first because the loops below index b with positions taken from a.
  if (a.properties.size() != b.properties.size() || a.children.size() != b.children.size()) return false;
  for (std::size_t i = 0; i < a.properties.size(); ++i)
    if (a.properties[i].name != b.properties[i].name || !same(a.properties[i].value, b.properties[i].value))
      return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!same(a.children[i], b.children[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TLayoutObject tree;
  try {
    tree = platform::ParseLayout(text);
  } catch (const platform::Exception& error) {
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    fuzz::Check(error.Message().rfind("layout, line ", 0) == 0, "a failure names its line",
                fuzz::Quoted(error.Message()));
    // A rejected input has no tree to write out, so the run ends here.
    return 0;
  }
  std::string again;
  write(tree, again);
  // Here an exception breaks the property, unlike in the first parse: text written from an
  // accepted tree has to be accepted again.
  try {
    fuzz::Check(same(platform::ParseLayout(again), tree), "the tree written out parses to itself",
                fuzz::Quoted(text) + " wrote " + fuzz::Quoted(again));
  } catch (const platform::Exception& error) {
    fuzz::Fail("the tree written out parses", fuzz::Quoted(again) + ": " + error.Message());
  }
  return 0;
}
