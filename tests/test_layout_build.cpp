// A parsed layout built into the components of a small form: fields, events
// and references bound by name, and every way a well-formed layout can still
// not fit its form, each with the message that the program stops with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/exceptions.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/layout_build.h"
#include "platform/layout_parse.h"

namespace {

using namespace platform;

// Publishes a label, an edit and a button with its handler.
class TTestForm : public TForm {
 public:
  // The strings are the names a layout must use. Publishing a field also obliges the layout to
  // hold an object for it: one without Button1 is refused.
  explicit TTestForm(TComponent* owner) : TForm(owner) {
    PublishField("Label1", Label1);
    PublishField("Edit1", Edit1);
    PublishField("Button1", Button1);
    // The handler captures this, so it counts on the very form constructed here, which must stay
    // at its address while a click can still reach it.
    PublishMethod<void(TObject*)>("Button1Click", [this](TObject*) { ++clicks; });
  }
  // Null until a build binds them. These initialisers run before the constructor body, so the
  // fields are already null when they are published.
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  int clicks = 0;
};

// The layout with one line put into Label1's block (line 4) and the objects
// after it as given.
std::string layoutWith(const std::string& labelLine, const std::string& rest = "  object Edit1: TEdit\n  end\n"
                                                                               "  object Button1: TButton\n"
                                                                               "    OnClick = Button1Click\n  end\n") {
  return "object Form1: TTestForm\n"
         "  object Label1: TLabel\n"
         "    Caption = 'a'\n" +
         labelLine + "\n  end\n" + rest + "end\n";
}

// The parsed tree is a temporary, destroyed once this call is over, so the form must keep no
// reference into it. An exception from either step passes to the caller.
void build(const std::string& text, TTestForm& form) { BuildLayout(ParseLayout(text), form); }

TEST(LayoutBuild, BindsFieldsEventsAndReferencesByName) {
  TTestForm form(nullptr);
  build(layoutWith("    FocusControl = Edit1"), form);
  // These end the test on a null pointer, because the lines below dereference all three.
  ASSERT_NE(form.Label1, nullptr);
  ASSERT_NE(form.Edit1, nullptr);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Label1->Caption(), "a");
  EXPECT_EQ(form.Label1->FocusControl(), form.Edit1);
  EXPECT_EQ(form.Label1->Parent(), &form);
  // The click has to travel through the layout's OnClick line to the method published as
  // Button1Click; a count of 1 shows it bound exactly once.
  form.Button1->Click();
  EXPECT_EQ(form.clicks, 1);
}

// The text is a std::string because layoutWith puts it together at run time; the other two members
// point to literals.
struct Misfit {
  const char* what;
  std::string text;
  const char* message;
};

TEST(LayoutBuild, EveryLayoutThatDoesNotFitItsFormStopsWithWhatIsWrong) {
  // 4294967296 is 2^32: it passes the parser as a 64-bit number and is refused only by the build,
  // where a cut to 32 bits would give a plausible 0. Several rows that replace rest leave out
  // Button1 as well, yet expect the complaint about an object, so those faults must be reported
  // before the check for unfilled fields.
  const Misfit kMisfits[] = {
      {"unknown class", layoutWith("  end\n  object Shape1: TShape"), "layout, line 5: unknown class TShape"},
      {"unknown property", layoutWith("    Transparent = 1"), "layout, line 4: unknown property Label1.Transparent"},
      {"unknown property given a name", layoutWith("    Transparent = True"),
       "layout, line 4: unknown property Label1.Transparent"},
      {"a number for a text", layoutWith("    Caption = 12"), "layout, line 4: invalid value for Label1.Caption"},
      {"a text for a number", layoutWith("    Left = '12'"), "layout, line 4: invalid value for Label1.Left"},
      {"a number beyond int", layoutWith("    Left = 4294967296"), "layout, line 4: invalid value for Label1.Left"},
      {"an unknown enumeration value", layoutWith("    Align = alTop"), "layout, line 4: invalid value for Label1.Align"},
      {"a boolean that is neither", layoutWith("    AutoSize = Yes"), "layout, line 4: invalid value for Label1.AutoSize"},
      {"a setting this program never varies", layoutWith("    WordWrap = True"),
       "layout, line 4: invalid value for Label1.WordWrap"},
      {"an unknown colour", layoutWith("    Color = clPurple"), "layout, line 4: invalid value for Label1.Color"},
      {"an unknown font style", layoutWith("    Font.Style = [fsItalic]"),
       "layout, line 4: invalid value for Label1.Font.Style"},
      {"a reference given a text", layoutWith("    FocusControl = 'Edit1'"),
       "layout, line 4: invalid value for Label1.FocusControl"},
      {"a reference to nothing", layoutWith("    FocusControl = Edit9"),
       "layout, line 4: no component Edit9 for FocusControl"},
      {"a reference of another class", layoutWith("    FocusControl = Label1"),
       "layout, line 4: Label1 does not fit Label1.FocusControl"},
      {"a handler that does not exist", layoutWith("    OnClick = Label1Click"),
       "layout, line 4: no published method Label1Click for Label1.OnClick"},
      {"a handler of another component's event",
       layoutWith("", "  object Edit1: TEdit\n  end\n  object Button1: TButton\n    OnChange = Button1Click\n  end\n"),
       "layout, line 9: no published method Button1Click for Button1.OnChange"},
      {"a field that is not published",
       layoutWith("", "  object Edit1: TEdit\n  end\n  object Edit2: TEdit\n  end\n"),
       "layout, line 8: no published field Edit2"},
      {"a field of another class", layoutWith("", "  object Edit1: TLabel\n  end\n"),
       "layout, line 6: the field Edit1 is not a TLabel"},
      {"a published field left without a component", layoutWith("", "  object Edit1: TEdit\n  end\n"),
       "layout: no component for the field Button1"},
      {"a second component of one name", layoutWith("", "  object Label1: TLabel\n  end\n"),
       "layout, line 6: a second component named Label1"},
      {"a menu item outside a menu", layoutWith("", "  object N1: TMenuItem\n  end\n"),
       "layout, line 6: N1 must stand inside a menu"},
  };
  for (const Misfit& row : kMisfits) {
    SCOPED_TRACE(std::string(row.what) + ":\n" + row.text);
    // Each row gets its own form, since a build that stops halfway may already have bound fields
    // or added components that would disturb the next row.
    auto form = std::make_unique<TTestForm>(nullptr);
    try {
      build(row.text, *form);
      // Not fatal, so the remaining rows still run.
      ADD_FAILURE() << "built without complaint";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), row.message);
    }
  }
}

}  // namespace
