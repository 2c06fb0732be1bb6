// The window's keyboard and mouse rules: the first focus, the tab cycle, the
// context menu everywhere but in the edits, and the names that assistive
// technology reads out.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/form_fixture.h"
#include "platform/qt/handle.h"

namespace {

using namespace platform;
using velmora_test::FormTest;

using WindowInput = FormTest;

// The Right key adds one to the slider, whose change handler copies the position into Edit1. The
// text "1" therefore shows that the key reached the slider and that the mark started at 0.
TEST_F(WindowInput, TheSliderHasTheFocusWhenTheWindowFirstBecomesActive) {
  showAndActivate();
  EXPECT_EQ(QApplication::focusWidget(), platform::WidgetOf(form().TrackBar1));
  key(Qt::Key_Right);
  EXPECT_EQ(form().Edit1->Text(), "1");
}

TEST_F(WindowInput, TabAndShiftTabCycleThroughTheFiveControls) {
  showAndActivate();
  // The list starts with the control that holds the focus at the beginning, because the index
  // arithmetic below takes cycle[0] as the place before the first key press.
  const std::vector<QWidget*> cycle{platform::WidgetOf(form().TrackBar1), platform::WidgetOf(form().Button1), platform::WidgetOf(form().Edit2),
                                    platform::WidgetOf(form().Edit1), platform::WidgetOf(form().BitBtn1)};
  std::vector<QWidget*> stops;
  for (TWinControl* stop : form().TabStops()) stops.push_back(platform::WidgetOf(stop));
  EXPECT_EQ(stops, cycle);
  // Two rounds of five stops, so the wrap is passed twice: Tab 1 lands on cycle[1], Tab 5 on
  // cycle[0]. Tab 10 ends on cycle[0] again, which is where the backward loop has to start.
  for (std::size_t i = 1; i <= 2 * cycle.size(); ++i) {
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), cycle[i % cycle.size()]) << "Tab " << i;
  }
  for (std::size_t i = 1; i <= 2 * cycle.size(); ++i) {
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    // Counting down from 2 * size keeps the unsigned index from falling below zero: step 1 gives 9
    // % 5 = 4, the last stop, and step 10 gives 0.
    ASSERT_EQ(QApplication::focusWidget(), cycle[(2 * cycle.size() - i) % cycle.size()]) << "Shift+Tab " << i;
  }
}

TEST_F(WindowInput, AnEditReachedByTabSelectsItsText) {
  showAndActivate();
  // The change handler writes 120 into Edit1, so the two edits hold different texts and a
  // selection cannot be mistaken for the other's.
  form().TrackBar1->SetPosition(120);
  auto* edit1 = static_cast<QLineEdit*>(platform::WidgetOf(form().Edit1));
  auto* edit2 = static_cast<QLineEdit*>(platform::WidgetOf(form().Edit2));
  // From the slider the first Tab reaches Button1 and the second Edit2.
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), edit2);
  EXPECT_EQ(edit2->selectedText(), "0.1");
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), edit1);
  EXPECT_EQ(edit1->selectedText(), "120");
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(edit2->selectedText(), "0.1");
  // Read-only: typing changes nothing.
  QTest::keyClicks(edit2, "9");
  EXPECT_EQ(form().Edit2->Text(), "0.1");
}

TEST_F(WindowInput, AKeyPressOnAFocusedButtonClicksIt) {
  showAndActivate();
  // Four Tabs lead from the slider past Button1, Edit2 and Edit1 to BitBtn1.
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), platform::WidgetOf(form().BitBtn1));
  key(Qt::Key_Space);
  EXPECT_TRUE(form().Timer1->Enabled());
  // The time field still reads "0.1", which does not exceed one step, so the very first tick takes
  // the ending branch of Timer1Timer.
  EXPECT_EQ(tickToEnd(), 1);
  // The timer has to be off here, or the check after Enter could pass on the state that Space left
  // behind.
  form().Timer1->SetEnabled(false);
  key(Qt::Key_Return);
  EXPECT_TRUE(form().Timer1->Enabled()) << "Enter presses the focused button too";
}

TEST_F(WindowInput, ARightClickAnywhereButTheEditsOpensTheWindowsMenu) {
  showAndActivate();
  // The two edits are left out because they bring their own menu, which the next test covers.
  const std::vector<TControl*> targets{form().Image1,  form().Panel1,  form().Label5,   form().Label11,
                                       form().Label12, form().Panel2,  form().Panel5,   form().TrackBar1,
                                       form().Button1, form().BitBtn1, form().UpDown1};
  for (TControl* target : targets) {
    SCOPED_TRACE(target->Name());
    std::string name;
    std::vector<std::string> items;
    // Both flags start as the opposite of what is expected, so they pass only if the callback has
    // really read the menu.
    bool checkable = false, checked = true;
    ASSERT_TRUE(withContextMenu(platform::WidgetOf(target), [&](QMenu& menu) {
      name = menu.objectName().toStdString();
      for (QAction* action : menu.actions()) items.push_back(action->text().toStdString());
      // value(0) yields a null pointer for an empty list, so a menu without items leaves checkable
      // false instead of being indexed out of range.
      checkable = menu.actions().value(0) && menu.actions()[0]->isCheckable();
      checked = menu.actions().value(0) && menu.actions()[0]->isChecked();
    }));
    EXPECT_EQ(name, "PopupMenu1");
    EXPECT_EQ(items, std::vector<std::string>{"メモリを常に表示する"});
    EXPECT_TRUE(checkable);
    EXPECT_FALSE(checked);
  }
  // The form's own client area between the controls.
  EXPECT_TRUE(withContextMenu(platform::ClientWidgetOf(form()), {}, QPoint(4, 100)));

  // At the pointer, with the check mark that N1 holds.
  form().N1->Click();
  // The click on N1 has just turned the mark on. This copy starts as false, so the check below
  // depends on what the menu itself shows.
  bool checked = false;
  QPoint where;
  const QPoint pointer(100, 50);
  ASSERT_TRUE(withContextMenu(
      platform::WidgetOf(form().Image1),
      [&](QMenu& menu) {
        checked = menu.actions()[0]->isChecked();
        where = menu.pos();
      },
      pointer));
  EXPECT_TRUE(checked) << "the check mark shows N1.Checked";
  // A menu is a top-level window and its pos() is in screen coordinates, while pointer is relative
  // to Image1; hence the mapping before the comparison.
  EXPECT_EQ(where, platform::WidgetOf(form().Image1)->mapToGlobal(pointer));
  // Opening the menu must not choose its item: one more run of N1Click would have turned the mark
  // off again.
  EXPECT_TRUE(form().N1->Checked());
}

TEST_F(WindowInput, ARightClickOnAnEditOpensTheEditsOwnMenu) {
  showAndActivate();
  for (TEdit* edit : {form().Edit1, form().Edit2}) {
    SCOPED_TRACE(edit->Name());
    std::string name = "none";
    int items = 0;
    ASSERT_TRUE(withContextMenu(platform::WidgetOf(edit), [&](QMenu& menu) {
      name = menu.objectName().toStdString();
      items = static_cast<int>(menu.actions().size());
    }));
    EXPECT_NE(name, "PopupMenu1");
    // The window's own menu has a single item, so a larger count tells the edit's menu apart. It
    // also fails if the callback never ran, as items starts at 0.
    EXPECT_GT(items, 1);
    EXPECT_EQ(QApplication::focusWidget(), platform::WidgetOf(edit)) << "the edit takes the focus";
  }
  EXPECT_FALSE(form().N1->Checked());
}

// A widget without an accessible interface gives an empty string, the same as one without a name.
// Qt keeps the interface in its own cache, so it must not be deleted here.
std::string accessibleName(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(QAccessible::Name).toStdString() : std::string();
}

TEST_F(WindowInput, EveryControlHasAnAccessibleName) {
  showAndActivate();
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().Button1)), "終了");
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().BitBtn1)), "実験スタート");
  // The fields are compared with the labels' current captions, so the test follows a change of
  // wording in the layout.
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().Edit1)), form().Label1->Caption());
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().Edit2)), form().Label2->Caption());
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().Label14)), "【課題】");
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().Label11)), form().Label11->Caption());
  for (TComponent* c : form().Components()) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) continue;
    // A panel that holds a field and its caption leaves the name to the
    // field, so that Tab into the field does not say it twice.
    if (c == form().Panel2 || c == form().Panel3) {
      EXPECT_EQ(accessibleName(platform::WidgetOf(control)), "") << c->Name();
      continue;
    }
    EXPECT_FALSE(accessibleName(platform::WidgetOf(control)).empty()) << c->Name();
    // Other controls need only some name that is not empty; a label has to be read out exactly as
    // it is shown.
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      EXPECT_EQ(accessibleName(platform::WidgetOf(control)), label->Caption());
    }
  }
  // The slider and the spinner are named in the pupil's language.
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().TrackBar1)), "ボールを置く地点");
  EXPECT_EQ(accessibleName(platform::WidgetOf(form().UpDown1)), "タイマーの増減");
}

}  // namespace
