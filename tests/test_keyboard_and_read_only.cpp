// The time field lends its Up and Down keys to the spinner; both fields stay
// read-only whatever way a text comes in; the picture says in words where the
// ball is.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/handle.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"

namespace {

using namespace platform;
using velmora_test::FormTest;

using KeyboardAndReadOnly = FormTest;

void sendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), repeat);
  QApplication::sendEvent(widget, &release);
}

TEST_F(KeyboardAndReadOnly, UpAndDownInTheTimeFieldPressTheSpinnersArrows) {
  showAndActivate();
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  QWidget* edit2 = WidgetOf(form().Edit2);
  ASSERT_EQ(QApplication::focusWidget(), edit2);

  // From the start the lower arrow raises nothing, as with the mouse.
  key(Qt::Key_Down);
  EXPECT_TRUE(spinnerClicks.empty());
  EXPECT_EQ(form().Edit2->Text(), "0.1");

  // While Up is held the upper arrow shows pressed, as under the mouse.
  QWidget* spinner = WidgetOf(form().UpDown1);
  const QImage released = spinner->grab().toImage();
  QTest::keyPress(edit2, Qt::Key_Up);
  const QImage held = spinner->grab().toImage();
  QTest::keyRelease(edit2, Qt::Key_Up);
  EXPECT_NE(held, released);
  EXPECT_EQ(spinner->grab().toImage(), released);
  sendKey(edit2, Qt::Key_Up, Qt::NoModifier, true);  // a held key's repeats count too
  sendKey(edit2, Qt::Key_Up, Qt::NoModifier, true);
  EXPECT_EQ(form().Edit2->Text(), "0.4");
  EXPECT_EQ(spinnerClicks, std::vector<TUDBtnType>(3, btNext));
  EXPECT_EQ(form().UpDown1->Position(), 3);

  // Modified arrows are not the spinner's.
  sendKey(edit2, Qt::Key_Up, Qt::ShiftModifier);
  sendKey(edit2, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(form().UpDown1->Position(), 3);

  for (int i = 0; i < 4; ++i) key(Qt::Key_Down);
  EXPECT_EQ(form().Edit2->Text(), "0.1");
  EXPECT_EQ(form().UpDown1->Position(), 0);
  EXPECT_EQ(spinnerClicks.size(), 6u) << "the fourth Down found the position at 0";

  // The spinner's own bound: the 101st Up raises nothing.
  for (int i = 0; i < 101; ++i) sendKey(edit2, Qt::Key_Up);
  EXPECT_EQ(form().Edit2->Text(), "10.1");
  EXPECT_EQ(form().UpDown1->Position(), 100);
  EXPECT_EQ(spinnerClicks.size(), 106u);

  // The position field has no spinner: its arrows move nothing.
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), WidgetOf(form().Edit1));
  key(Qt::Key_Up);
  EXPECT_EQ(form().UpDown1->Position(), 100);
  EXPECT_EQ(form().Edit1->Text(), "0");
}

TEST_F(KeyboardAndReadOnly, NoWayInWritesEitherField) {
  showAndActivate();
  struct Way {
    const char* name;
    std::function<void(QLineEdit*)> write;
  };
  const std::vector<Way> ways{
      {"typing", [](QLineEdit* e) { QTest::keyClicks(e, "1e309"); }},
      {"Backspace and Delete", [](QLineEdit* e) {
         QTest::keyClick(e, Qt::Key_Backspace);
         QTest::keyClick(e, Qt::Key_Delete);
       }},
      {"Ctrl+V", [](QLineEdit* e) {
         QApplication::clipboard()->setText("1e309");
         QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
       }},
      {"Ctrl+X", [](QLineEdit* e) {
         e->selectAll();
         QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
       }},
      {"Shift+Insert", [](QLineEdit* e) {
         QApplication::clipboard()->setText("1e309");
         QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
       }},
      {"middle click", [](QLineEdit* e) {
         if (QApplication::clipboard()->supportsSelection())
           QApplication::clipboard()->setText("1e309", QClipboard::Selection);
         QTest::mouseClick(e, Qt::MiddleButton, Qt::NoModifier, e->rect().center());
       }},
      {"a drop", [](QLineEdit* e) {
         QMimeData data;
         data.setText("1e309");
         QDragEnterEvent enter(e->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(e, &enter);
         EXPECT_FALSE(enter.isAccepted()) << "the field accepts the drag";
         QDropEvent drop(e->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(e, &drop);
       }},
  };
  for (TEdit* field : {form().Edit1, form().Edit2}) {
    auto* edit = static_cast<QLineEdit*>(WidgetOf(field));
    const std::string before = field->Text();
    for (const Way& way : ways) {
      SCOPED_TRACE(field->Name() + ", " + way.name);
      edit->setFocus();
      way.write(edit);
      EXPECT_EQ(field->Text(), before);
    }
    // Assistive technology is offered a read-only text and no editing.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->editableTextInterface(), nullptr) << field->Name();
    EXPECT_TRUE(iface->state().readOnly) << field->Name();
    EXPECT_FALSE(iface->state().editable) << field->Name();
    // The position field reads its text with the unit; the time field is
    // the spin button that it behaves as, its number read as its value.
    if (field == form().Edit1) {
      ASSERT_NE(iface->textInterface(), nullptr);
      EXPECT_EQ(iface->textInterface()->text(0, -1).toStdString(), before + " cm");
    } else {
      EXPECT_EQ(iface->role(), QAccessible::SpinBox);
      EXPECT_EQ(iface->textInterface(), nullptr);
      ASSERT_NE(iface->valueInterface(), nullptr);
      EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), before + " 秒");
    }
  }
}

TEST_F(KeyboardAndReadOnly, ThePicturesDescriptionFollowsTheBall) {
  EXPECT_EQ(form().Image1->Description(), "ボール: 0 cm");
  form().TrackBar1->SetPosition(40);
  EXPECT_EQ(form().Image1->Description(), "ボール: 40 cm");
  spin(btNext, 19);
  click(WidgetOf(form().BitBtn1));
  tick(1);
  EXPECT_EQ(form().Image1->Description(), "ボール: 39.9 cm");
  tickToEnd();
  EXPECT_EQ(form().Image1->Description(), "ボール: 0 cm") << "a hair below the foot reads 0";
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(WidgetOf(form().Image1));
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Graphic);
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "ボール: 0 cm");
  // Read as the picture is passed: its name says where the ball is too.
  EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "斜面とボール、ボール: 0 cm");
}

// The slider read as text by a screen reader's review: its mark with the
// unit, placed on the slider; its value set by assistive technology moves it.
TEST_F(KeyboardAndReadOnly, TheSliderReadsItsMarkWithTheUnitAsText) {
  QWidget* slider = WidgetOf(form().TrackBar1);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(slider);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Slider);
  ASSERT_NE(iface->textInterface(), nullptr);
  ASSERT_NE(iface->valueInterface(), nullptr);
  form().TrackBar1->SetPosition(40);
  EXPECT_EQ(iface->textInterface()->text(0, -1).toStdString(), "40 cm");
  EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), "40 cm");
  const QRect first = iface->textInterface()->characterRect(0);
  EXPECT_TRUE(QRect(slider->mapToGlobal(QPoint(0, 0)), slider->size()).contains(first)) << "on the slider";
  iface->valueInterface()->setCurrentValue(50);
  EXPECT_EQ(form().TrackBar1->Position(), 50);
  EXPECT_EQ(form().Edit1->Text(), "50");
}

TEST(BallDescription, RoundsToATenthAndWritesTheFieldsNumberForm) {
  const std::vector<std::pair<double, std::string>> cases{
      {40.0, "40 cm"}, {39.9, "39.9 cm"}, {36.1 + 1e-12, "36.1 cm"}, {0.04, "0 cm"}, {-1e-19, "0 cm"},
      {-0.5, "0 cm"}, {-1.0, "斜面の下より先"}, {200.0, "200 cm"}};
  for (const auto& [position, words] : cases) EXPECT_EQ(ui::BallDescription(position), "ボール: " + words) << position;
}

}  // namespace
