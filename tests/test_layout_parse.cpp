// The layout text read into its tree, and every way a text can be malformed,
// each with the message that the program stops with.
#include <gtest/gtest.h>

#include <string>

#include "platform/exceptions.h"
#include "platform/layout_parse.h"

namespace {

using platform::ParseLayout;
using platform::TLayoutObject;
using platform::TPropertyValue;
using Kind = platform::TPropertyValue::Kind;

// One text covers nesting, blank and comment lines, and each kind of value, so the indexes and
// line numbers below depend on its exact layout: a line added to it shifts them.
TEST(LayoutParse, ReadsNestedObjectsAndEveryKindOfValueInOrder) {
  const TLayoutObject form = ParseLayout(
      "// a comment\n"
      "object Form1: TForm1\n"
      "  Left = -12\n"
      "  Color = $80000005\n"
      "  Caption = 'It''s here'\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Empty = []\n"
      "  Position = poScreenCenter\n"
      "\n"
      "  object Panel1: TPanel\n"
      "    object Image1: TImage\n"
      "      Align = alClient\n"
      "    end\n"
      "  end\n"
      "  OnCreate = FormCreate\n"
      "  object Label1: TLabel\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(form.name, "Form1");
  EXPECT_EQ(form.className, "TForm1");
  EXPECT_EQ(form.line, 2);
  // Fatal on a mismatch, because p[0] to p[6] are read below without a bounds check.
  ASSERT_EQ(form.properties.size(), 7u);
  const auto& p = form.properties;
  EXPECT_EQ(p[0].name, "Left");
  EXPECT_EQ(p[0].value.kind, Kind::Integer);
  EXPECT_EQ(p[0].value.integer, -12);
  EXPECT_EQ(p[0].line, 3);
  // $80000005 is 2147483653, above the largest 32-bit signed value 2147483647. It must stay
  // positive here, where 32 bits would turn it into -2147483643.
  EXPECT_EQ(p[1].value.integer, 0x80000005ll);
  EXPECT_EQ(p[2].value.kind, Kind::String);
  // Two quotes in a row inside a text stand for one quote and do not close it.
  EXPECT_EQ(p[2].value.text, "It's here");
  EXPECT_EQ(p[3].value.kind, Kind::Set);
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // braces.
  EXPECT_EQ(p[3].value.items, (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_EQ(p[4].value.kind, Kind::Set);
  // Empty brackets are a value of their own, a set without items, and not a missing value.
  EXPECT_TRUE(p[4].value.items.empty());
  // A bare word is kept as written; whether it names anything is left to the build.
  EXPECT_EQ(p[5].value.kind, Kind::Identifier);
  EXPECT_EQ(p[5].value.text, "poScreenCenter");
  // OnCreate stands after Panel1's block but is still the form's seventh property: properties and
  // children go into separate lists, each in the order of the text, and a nested end returns to
  // the enclosing object.
  EXPECT_EQ(p[6].name, "OnCreate");
  EXPECT_EQ(p[6].line, 15);
  ASSERT_EQ(form.children.size(), 2u);
  EXPECT_EQ(form.children[0].name, "Panel1");
  ASSERT_EQ(form.children[0].children.size(), 1u);
  EXPECT_EQ(form.children[0].children[0].className, "TImage");
  EXPECT_EQ(form.children[0].children[0].properties.at(0).line, 12);
  EXPECT_EQ(form.children[1].name, "Label1");
}

TEST(LayoutParse, JapaneseTextsStayAsTheyStand) {
  // The final end has no newline after it, which must be enough to close the form.
  const TLayoutObject form = ParseLayout("object Form1: TForm1\n  Caption = '斜面の上のボール'\nend");
  EXPECT_EQ(form.properties.at(0).value.text, "斜面の上のボール");
}

TEST(LayoutParse, EventNamesAreOnFollowedByACapital) {
  // The third character decides: C in OnClick is a capital, l in Online is not, and On has none.
  // An event must name a method, which is why the table below refuses OnCreate = 'FormCreate'.
  EXPECT_TRUE(platform::IsEventName("OnClick"));
  EXPECT_FALSE(platform::IsEventName("On"));
  EXPECT_FALSE(platform::IsEventName("Online"));
  EXPECT_FALSE(platform::IsEventName("Color"));
}

// Plain pointers to literals suffice, as each text is written out whole in its row.
struct Malformed {
  const char* what;
  const char* text;
  const char* message;
};

const Malformed kMalformed[] = {
    {"unterminated text", "object Form1: TForm1\n  Caption = 'abc\nend", "layout, line 2: unterminated text"},
    {"a lone quote", "object Form1: TForm1\n  Caption = '\nend", "layout, line 2: unterminated text"},
    {"text after the closing quote", "object Form1: TForm1\n  Caption = 'a'b'\nend",
     "layout, line 2: text after the closing quote"},
    {"missing end", "object Form1: TForm1\n  object Label1: TLabel\n  end\n", "layout, line 4: missing 'end'"},
    {"end without object", "object Form1: TForm1\nend\nend", "layout, line 3: 'end' without 'object'"},
    {"a second form", "object Form1: TForm1\nend\nobject Form2: TForm1\nend",
     "layout, line 3: a second form after 'end'"},
    {"property outside an object", "Left = 1\nobject Form1: TForm1\nend", "layout, line 1: property outside an object"},
    {"no form", "// nothing\n\n", "layout, line 3: no form in the layout"},
    {"object without class", "object Form1\nend", "layout, line 1: expected 'object Name: TClass'"},
    {"object with an empty name", "object : TForm1\nend", "layout, line 1: expected 'object Name: TClass'"},
    {"a line that is no property", "object Form1: TForm1\n  Left 1\nend", "layout, line 2: expected 'Property = value'"},
    {"a property without a name", "object Form1: TForm1\n  = 1\nend", "layout, line 2: expected 'Property = value'"},
    {"a property named as a word of the format", "object Form1: TForm1\n  end=1\nend",
     "layout, line 2: expected 'Property = value'"},
    {"missing value", "object Form1: TForm1\n  Left =\nend", "layout, line 2: missing value"},
    {"a number with letters", "object Form1: TForm1\n  Left = 12px\nend", "layout, line 2: invalid number 12px"},
    {"a number beyond 64 bits", "object Form1: TForm1\n  Left = 99999999999999999999\nend",
     "layout, line 2: invalid number 99999999999999999999"},
    {"a lone minus", "object Form1: TForm1\n  Left = -\nend", "layout, line 2: invalid number -"},
    {"a negative hexadecimal", "object Form1: TForm1\n  Color = $-1\nend", "layout, line 2: invalid number $-1"},
    {"an empty hexadecimal", "object Form1: TForm1\n  Color = $\nend", "layout, line 2: invalid number $"},
    {"an identifier with a dash", "object Form1: TForm1\n  Color = cl-Red\nend", "layout, line 2: invalid value cl-Red"},
    {"unterminated set", "object Form1: TForm1\n  Font.Style = [fsBold\nend", "layout, line 2: unterminated set"},
    {"a set of texts", "object Form1: TForm1\n  Font.Style = ['a']\nend", "layout, line 2: invalid set ['a']"},
    {"an event bound to a text", "object Form1: TForm1\n  OnCreate = 'FormCreate'\nend",
     "layout, line 2: OnCreate names no method"},
};

// The whole message is compared, so a change to its wording or to the way lines are counted must
// be made in the table too.
TEST(LayoutParse, EveryMalformedTextStopsWithItsLineAndWhatIsWrong) {
  for (const Malformed& row : kMalformed) {
    SCOPED_TRACE(row.what);
    try {
      // The tree is dropped, as only the exception matters. Reaching the next line means that the
      // text was accepted, which is recorded without stopping the other rows.
      ParseLayout(row.text);
      ADD_FAILURE() << "parsed without complaint";
    } catch (const platform::Exception& error) {
      EXPECT_EQ(error.Message(), row.message);
    }
  }
}

}  // namespace
