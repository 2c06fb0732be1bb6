// The main window's layout as the pupil sees it: every component with its
// class, parent, place, size, text, font, colour and tab order, and the
// window around them.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/fonts.h"
#include "platform/high_contrast.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"
#include "platform/qt/handle.h"

namespace {

using namespace platform;
using velmora_test::FormTest;

using Layout = FormTest;

// The font values that differ between rows. The face name is left out because one name is expected
// of all controls. Timer1, PopupMenu1 and N1 pass {} here, and those values are not compared: the
// loop moves on before it reaches the font checks.
struct FontSpec {
  int height;  // negative: character height in pixels
  TColor color;
  bool bold;
};
const FontSpec kFormFont{-12, clWindowText, false};
const FontSpec kFieldFont{-16, clWindowText, false};
const FontSpec kStartFont{-16, clRed, true};
const FontSpec kTitleFont{-13, clBlue, true};
const FontSpec kMessageFont{-13, clWindowText, false};

// One expected component. Rows are matched with the form's components by index, so their order in
// the table is part of what is tested. left and top count from the parent's client area, not from
// the window: Edit2's 144, 12 lies inside Panel2.
struct Row {
  const char* name;
  const char* cls;
  const char* parent;  // "" for the components without a place on the screen
  int left, top, width, height;
  // Read just as a yes or no: 0 and above expects TabStop() to be true. The order itself is
  // compared through the tabOrders map, so a changed number here would go unnoticed.
  int tab;  // -1: no tab stop
  std::string text;
  FontSpec font;
  TColor color;
};

// Turns a row's class name into the type to compare. The comparison is on the exact dynamic type,
// so an object of a class derived from the named one fails. Look names up with at():
// std::type_index has no default constructor, which rules out operator[], and at() throws on a
// name that is not listed.
const std::map<std::string, std::type_index>& classes() {
  static const std::map<std::string, std::type_index> byName{
      {"TLabel", typeid(TLabel)},   {"TPanel", typeid(TPanel)},         {"TImage", typeid(TImage)},
      {"TTrackBar", typeid(TTrackBar)}, {"TButton", typeid(TButton)},   {"TBitBtn", typeid(TBitBtn)},
      {"TEdit", typeid(TEdit)},     {"TUpDown", typeid(TUpDown)},       {"TTimer", typeid(TTimer)},
      {"TPopupMenu", typeid(TPopupMenu)}, {"TMenuItem", typeid(TMenuItem)}};
  return byName;
}

// The visible text of a component, whichever accessor its class has for it. Types without a branch
// here, such as panels, the slider and the timer, give "", which is what their rows hold.
std::string textOf(const TComponent* c) {
  if (auto* label = dynamic_cast<const TLabel*>(c)) return label->Caption();
  if (auto* button = dynamic_cast<const TButton*>(c)) return button->Caption();
  if (auto* edit = dynamic_cast<const TEdit*>(c)) return edit->Text();
  if (auto* item = dynamic_cast<const TMenuItem*>(c)) return item->Caption();
  return "";
}

// A system colour has no red, green and blue of its own here, so it becomes an invalid QColor.
// That equals no colour read from an image, so comparing one with a pixel fails instead of passing
// by chance.
QColor rgb(TColor c) { return c.isSystem() ? QColor() : QColor(c.red(), c.green(), c.blue()); }

// What a label's own size comes out as: the advance of its caption and the
// height of its font, in the face that stands in for the window's.
QSize textSize(const TLabel& label) {
  QFont font(QString::fromUtf8(label.Font().Name.c_str()));
  // Font heights are negative character heights, while Qt wants a positive pixel size: -16 becomes
  // 16.
  font.setPixelSize(-label.Font().Height);
  font.setBold(label.Font().Bold);
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(QString::fromUtf8(label.Caption().c_str())), metrics.height()};
}

// Counts characters where size() on the string would count UTF-8 bytes: "タイマーのセット" is 8 characters
// but 24 bytes. The width tolerance of the labels is built on this count.
int characters(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()).size(); }

TEST_F(Layout, EveryComponentSitsWhereTheLayoutPutsIt) {
  const TColor face = clBtnFace, white = clWhite, green = clMoneyGreen, window = clWindow;
  const std::vector<Row> rows{
      {"Label5", "TLabel", "Form1", 246, 496, 12, 12, -1, "50", kFormFont, face},
      {"Label6", "TLabel", "Form1", 440, 496, 18, 12, -1, "100", kFormFont, face},
      {"Label7", "TLabel", "Form1", 640, 496, 18, 12, -1, "150", kFormFont, face},
      {"Label8", "TLabel", "Form1", 840, 496, 18, 12, -1, "200", kFormFont, face},
      {"Label9", "TLabel", "Form1", 48, 496, 6, 12, -1, "0", kFormFont, face},
      {"Panel1", "TPanel", "Form1", 8, 104, 849, 345, -1, "", kFormFont, face},
      {"Image1", "TImage", "Panel1", 4, 4, 841, 337, -1, "", kFormFont, face},
      {"TrackBar1", "TTrackBar", "Form1", 40, 456, 817, 41, 1, "", kFormFont, face},
      {"Button1", "TButton", "Form1", 752, 568, 97, 33, 2, "終了", kFormFont, face},
      {"Panel2", "TPanel", "Form1", 280, 512, 265, 49, -1, "", kFormFont, face},
      {"Label2", "TLabel", "Panel2", 24, 16, 107, 16, -1, "タイマーのセット", kFieldFont, face},
      {"Label4", "TLabel", "Panel2", 232, 16, 16, 16, -1, "秒", kFieldFont, face},
      {"Edit2", "TEdit", "Panel2", 144, 12, 65, 24, 0, "0.1", kFieldFont, window},
      {"UpDown1", "TUpDown", "Panel2", 209, 12, 17, 24, -1, "", kFormFont, face},
      {"Panel3", "TPanel", "Form1", 16, 512, 257, 49, -1, "", kFormFont, face},
      {"Label1", "TLabel", "Panel3", 16, 16, 117, 16, -1, "ボールを置く地点", kFieldFont, face},
      {"Label3", "TLabel", "Panel3", 222, 16, 24, 16, -1, "ｃｍ", kFieldFont, face},
      {"Edit1", "TEdit", "Panel3", 142, 12, 73, 24, 0, "0", kFieldFont, window},
      {"BitBtn1", "TBitBtn", "Form1", 552, 512, 297, 49, 5, "実験スタート", kStartFont, face},
      {"Panel4", "TPanel", "Form1", 16, 568, 729, 33, -1, "", kFormFont, white},
      {"Label10", "TLabel", "Panel4", 16, 8, 68, 13, -1, "メッセージ）", kTitleFont, white},
      // Empty in the layout; FormCreate has written the placing instruction.
      {"Label11", "TLabel", "Panel4", 88, 8, 633, 13, -1, ui::kPlacingMessage, kMessageFont, white},
      {"Panel5", "TPanel", "Form1", 8, 8, 849, 89, -1, "", kFieldFont, green},
      {"Label12", "TLabel", "Panel5", 72, 32, 759, 16, -1,
       "カーテンレールを斜めにセットした斜面にビー玉を転がす。160cmの地点から転がしたところ、４秒で下まで達した。",
       kFieldFont, green},
      {"Label13", "TLabel", "Panel5", 69, 56, 373, 16, -1, "では、この斜面で２秒で下まで転がる地点を探しなさい。",
       kFieldFont, green},
      {"Label14", "TLabel", "Panel5", 16, 8, 48, 16, -1, "【課題】", kFieldFont, green},
      {"Timer1", "TTimer", "", 0, 0, 0, 0, -1, "", {}, {}},
      {"PopupMenu1", "TPopupMenu", "", 0, 0, 0, 0, -1, "", {}, {}},
      {"N1", "TMenuItem", "PopupMenu1", 0, 0, 0, 0, -1, "メモリを常に表示する", {}, {}},
  };
  // The tab orders within their parents, for the controls that have one.
  const std::map<std::string, int> tabOrders{{"Panel1", 0}, {"TrackBar1", 1}, {"Button1", 2}, {"Panel2", 3},
                                             {"Edit2", 0},  {"UpDown1", 1},   {"Panel3", 4},  {"Edit1", 0},
                                             {"BitBtn1", 5}, {"Panel4", 6},   {"Panel5", 7}};
  showAndActivate();
  ASSERT_EQ(form().Components().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    TComponent* c = form().Components()[i];  // the order of creation
    ASSERT_EQ(c->Name(), row.name);
    EXPECT_EQ(std::type_index(typeid(*c)), classes().at(row.cls));
    EXPECT_EQ(textOf(c), row.text);

    auto* control = dynamic_cast<TControl*>(c);
    if (!control) {
      if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        EXPECT_EQ(form().PopupMenu1->Items(), std::vector{item});
      }
      continue;
    }
    ASSERT_NE(control->Parent(), nullptr);
    EXPECT_EQ(control->Parent()->Name(), row.parent);
    QWidget* w = platform::WidgetOf(control);
    EXPECT_EQ(w->parentWidget(), platform::ClientWidgetOf(*control->Parent()));
    EXPECT_TRUE(w->isVisible());

    const auto* label = dynamic_cast<const TLabel*>(c);
    QRect expected(row.left, row.top, row.width, row.height);
    if (label && label->AutoSize()) {
      // The size follows the stand-in face: its advances differ from the
      // layout's face by less than two pixels a character (its digits are
      // wider, its full-width letters narrower), and its ascent and descent
      // round up to one row more than the character height.
      const QSize own = textSize(*label);
      EXPECT_EQ(control->Width(), own.width());
      EXPECT_EQ(control->Height(), own.height());
      EXPECT_LE(std::abs(control->Width() - row.width), 2 * characters(row.text));
      EXPECT_GE(control->Height(), row.height);
      EXPECT_LE(control->Height(), row.height + 1);
      expected.setSize(QSize(control->Width(), control->Height()));
    } else {
      EXPECT_EQ(control->Width(), row.width);
      EXPECT_EQ(control->Height(), row.height);
    }
    EXPECT_EQ(control->Left(), row.left);
    EXPECT_EQ(control->Top(), row.top);
    EXPECT_EQ(w->geometry(), expected);

    EXPECT_EQ(control->Font().Name, "ＭＳ Ｐゴシック");
    EXPECT_EQ(control->Font().Height, row.font.height);
    EXPECT_EQ(control->Font().Color, row.font.color);
    EXPECT_EQ(control->Font().Bold, row.font.bold);
    // Where the face is missing, the program's own copy of its stand-in
    // draws it, whatever the machine has installed.
    EXPECT_EQ(w->font().family(), "Velmora Gothic");
    EXPECT_EQ(w->font().pixelSize(), -row.font.height);
    EXPECT_EQ(w->font().bold(), row.font.bold);
    EXPECT_EQ(QFontInfo(w->font()).family(), "Velmora Gothic");
    EXPECT_EQ(control->Color(), row.color);

    auto* win = dynamic_cast<TWinControl*>(control);
    if (tabOrders.count(row.name)) {
      ASSERT_NE(win, nullptr);
      EXPECT_EQ(win->TabOrder(), tabOrders.at(row.name));
    }
    EXPECT_EQ(win && win->TabStop(), row.tab >= 0);
  }
  EXPECT_FALSE(form().Label11->AutoSize());
}

// Samples single pixels, in each widget's own coordinates, at spots clear of text and children. On
// the form, (4, 100) lies left of the panels, which start at x 8; on Panel5, y 80 is below
// Label13, whose row ends at 72. Moving a component may mean moving its sample point.
TEST_F(Layout, ThePaintedColoursAreThoseOfTheLayout) {
  showAndActivate();
  const auto at = [](QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); };
  // The button face is a system colour, so the expected value is read from the palette instead of
  // being written as a number.
  const QColor face = QApplication::palette().color(QPalette::Button);
  EXPECT_EQ(at(platform::ClientWidgetOf(form()), {4, 100}), face);
  EXPECT_EQ(at(platform::WidgetOf(form().Panel5), {400, 80}), QColor(192, 220, 192));
  EXPECT_EQ(at(platform::WidgetOf(form().Panel4), {400, 28}), QColor(255, 255, 255));
  EXPECT_EQ(at(platform::WidgetOf(form().Panel2), {10, 40}), face);
  // Labels paint their parent's colour behind the text.
  EXPECT_EQ(at(platform::WidgetOf(form().Label14), {0, 0}), QColor(192, 220, 192));
  EXPECT_EQ(at(platform::WidgetOf(form().Label11), {630, 0}), QColor(255, 255, 255));
  EXPECT_EQ(at(platform::WidgetOf(form().Label5), {0, 0}), face);
  // The edits have the window colour; the start button's caption is red and
  // the message title blue.
  EXPECT_EQ(platform::WidgetOf(form().Edit1)->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(platform::WidgetOf(form().BitBtn1)->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  const QImage title = platform::WidgetOf(form().Label10)->grab().toImage();
  // One pixel of pure blue is enough, as the edges of drawn letters can be blended with the
  // background.
  bool blue = false;
  for (int y = 0; y < title.height(); ++y)
    for (int x = 0; x < title.width(); ++x) blue |= title.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_TRUE(blue) << "the message title is drawn in blue";
  // The picture is Image1's bitmap, shown unscaled at its corner.
  const QImage shown = platform::WidgetOf(form().Image1)->grab().toImage();
  // Panel1 is 849 x 345 and the image sits 4 pixels in on all sides, which leaves 841 x 337. Stops
  // on another size, since the points below include the last pixel, (840, 336).
  ASSERT_EQ(shown.size(), QSize(841, 337));
  for (QPoint p : {QPoint(0, 0), QPoint(37, 292), QPoint(140, 290), QPoint(840, 336)}) {
    const TColor c = picture().Pixel(p.x(), p.y());
    EXPECT_EQ(shown.pixelColor(p), rgb(c)) << p.x() << "," << p.y();
  }
}

// The field's frame and background are drawn once and kept between repaints:
// what it shows must still follow its focus, its colour, the contrast and its text.
TEST_F(Layout, TheTimeFieldShowsItsFocusColourAndTextAfterEachChange) {
  showAndActivate();
  QWidget* field = platform::WidgetOf(form().Edit2);
  const auto shown = [field] { return field->grab().toImage(); };
  // The reference for the whole test: focus, colour, contrast and text are changed in turn, and
  // after each is put back the field must match this image exactly. It has to be taken while the
  // field is without focus.
  const QImage resting = shown();
  const QPoint inside(field->width() - 5, field->height() / 2);  // right of the text

  field->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // Without the focus, the comparison that follows would say nothing about the focus frame.
  ASSERT_TRUE(field->hasFocus());
  const QImage focused = shown();
  EXPECT_NE(focused, resting) << "the focused field's frame shows the focus";
  platform::WidgetOf(form().Edit1)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(shown(), resting);

  form().Edit2->SetColor(platform::clAqua);
  EXPECT_EQ(shown().pixelColor(inside), QColor(0, 255, 255));
  form().Edit2->SetColor(platform::clWindow);
  EXPECT_EQ(shown(), resting);

  platform::SetHighContrast(true);  // the frame turns dark, and back
  EXPECT_NE(shown(), resting);
  // The contrast setting is not tied to this form, so it must be switched back here; the text
  // checks below also compare with the image taken in normal contrast.
  platform::SetHighContrast(false);
  EXPECT_EQ(shown(), resting);

  form().Edit2->SetText("0.2");
  const QImage other = shown();
  EXPECT_NE(other, resting);
  // New text may change the inside of the field, but the top and bottom pixel rows belong to the
  // frame and must be identical.
  for (int x = 0; x < other.width(); ++x)  // the frame's edges stay as they were
    for (int y : {0, other.height() - 1}) EXPECT_EQ(other.pixel(x, y), resting.pixel(x, y)) << x << "," << y;
  form().Edit2->SetText("0.1");
  EXPECT_EQ(shown(), resting);
}

// Checks settings that the table of places does not cover. The slider's are read from its QSlider,
// so they show what reached the widget and not just what the component stores.
TEST_F(Layout, ComponentsWithoutAPlaceKeepTheirSettings) {
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Timer1->Interval(), 100);
  EXPECT_FALSE(form().N1->Checked());
  auto* slider = static_cast<QSlider*>(platform::WidgetOf(form().TrackBar1));
  EXPECT_EQ(slider->orientation(), Qt::Horizontal);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 200);
  EXPECT_EQ(slider->singleStep(), 1);
  EXPECT_EQ(slider->pageStep(), 2);
  EXPECT_EQ(slider->tickInterval(), 10);
  EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
  EXPECT_EQ(form().TrackBar1->Position(), 0);
  EXPECT_EQ(form().UpDown1->Min(), 0);
  EXPECT_EQ(form().UpDown1->Max(), 100);
  EXPECT_EQ(form().UpDown1->Position(), 0);
  EXPECT_EQ(form().UpDown1->Increment(), 1);
  EXPECT_FALSE(form().UpDown1->Wrap());
  EXPECT_TRUE(form().Edit1->ReadOnly());
  EXPECT_TRUE(form().Edit2->ReadOnly());
  EXPECT_EQ(form().Panel1->BevelOuter(), TBevelCut::bvLowered);
  EXPECT_EQ(form().Panel1->BevelInner(), TBevelCut::bvLowered);
  // An outer and an inner bevel of 2 pixels make 4, which is where Image1, aligned to fill the
  // panel, begins.
  EXPECT_EQ(form().Panel1->BevelWidth(), 2);
  for (TPanel* panel : {form().Panel2, form().Panel3, form().Panel4, form().Panel5}) {
    EXPECT_EQ(panel->BevelOuter(), TBevelCut::bvRaised) << panel->Name();
    EXPECT_EQ(panel->BevelInner(), TBevelCut::bvNone) << panel->Name();
    EXPECT_EQ(panel->BevelWidth(), 1) << panel->Name();
  }
  EXPECT_EQ(form().Image1->Align(), TAlign::alClient);
  EXPECT_EQ(form().PopupMenu(), form().PopupMenu1);
}

TEST_F(Layout, TheWindowHasItsCaptionOuterSizeAndCentre) {
  form().Show();
  // The frame's size and position are compared below, and they are not reliable until the window
  // is really on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  QTest::qWait(20);  // the frame settles after the first show
  EXPECT_EQ(form().Caption(), "Velmora");
  EXPECT_EQ(window()->windowTitle(), "Velmora");
  EXPECT_EQ(window()->frameGeometry().size(), QSize(870, 640));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred, but never left of or above the screen's corner. On 1920 x 1080 the offset is (525,
  // 220); on 800 x 600 the halves would be -35 and -20, and both become 0.
  EXPECT_EQ(window()->frameGeometry().topLeft(),
            screen.topLeft() + QPoint(std::max(0, (screen.width() - 870) / 2), std::max(0, (screen.height() - 640) / 2)));
  // Panel1's (8, 104) plus the image's (4, 4) inside it.
  EXPECT_EQ(platform::WidgetOf(form().Image1)->mapTo(platform::ClientWidgetOf(form()), QPoint(0, 0)), QPoint(12, 108));
  EXPECT_EQ(platform::ClientWidgetOf(form())->mapTo(window(), QPoint(0, 0)), QPoint(0, 0));
  ASSERT_NE(form().Image1->Picture(), nullptr);
  EXPECT_EQ(form().Image1->Picture()->Width(), 841);
  EXPECT_EQ(form().Image1->Picture()->Height(), 337);
}

TEST_F(Layout, TheLayoutReachesToTheScaleLabelAndTheBottomButtons) {
  // 858 x 601 in the layout's face; Label8 follows the stand-in's digits.
  const TPoint extent = form().LayoutExtent();
  // Label8 begins at 840 and is 18 wide in the layout, one pixel beyond the panels' right edge at
  // 857, so it decides the width. It sizes itself, so its measured edge is compared and 858 is
  // just the lower limit. The bottom is fixed: 568 + 33 = 601.
  EXPECT_EQ(extent.x, form().Label8->BoundsRect().Right);
  EXPECT_GE(extent.x, 858);
  EXPECT_EQ(extent.y, 601);
  EXPECT_EQ(form().Button1->BoundsRect().Bottom, 601);
  EXPECT_EQ(form().Panel4->BoundsRect().Bottom, 601);
}

// The place of each control relative to the form's client widget. Scrolling moves that widget as a
// whole, so the result stays the same while scrolled and changes only if a control moves or
// resizes within the layout. Components that are not controls are left out.
std::map<std::string, QRect> placesOf(const ui::TForm1& form) {
  std::map<std::string, QRect> places;
  for (TComponent* c : form.Components())
    if (auto* control = dynamic_cast<TControl*>(c))
      places[c->Name()] = QRect(platform::WidgetOf(control)->mapTo(platform::ClientWidgetOf(form), QPoint(0, 0)), platform::WidgetOf(control)->size());
  return places;
}

TEST_F(Layout, ResizingMovesNothingAndASmallWindowScrolls) {
  showAndActivate();
  auto* area = static_cast<QScrollArea*>(window());
  const TPoint extent = form().LayoutExtent();
  const std::map<std::string, QRect> before = placesOf(form());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());

  struct Size {
    int width, height;
    bool horizontal, vertical;  // scroll bars
  };
  // The first two sizes test the exact limit: the layout's own width needs no scroll bar, one
  // pixel less does. The other dimension is kept generous, so that the room one bar takes does not
  // bring up the second. Keep 1200 x 900 last: the pixel check after the loop reads (1150, 850)
  // from the window as the loop leaves it.
  const Size sizes[] = {
      {extent.x, 700, false, false}, {extent.x - 1, 700, true, false}, {1000, extent.y - 1, false, true},
      {600, 400, true, true},        {1200, 900, false, false},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    window()->resize(s.width, s.height);
    QApplication::processEvents();
    EXPECT_EQ(area->horizontalScrollBar()->isVisible(), s.horizontal);
    EXPECT_EQ(area->verticalScrollBar()->isVisible(), s.vertical);
    EXPECT_EQ(placesOf(form()), before);
  }
  // The room a larger window adds shows the form's colour.
  const QImage large = platform::ClientWidgetOf(form())->grab().toImage();
  EXPECT_EQ(large.pixelColor(1150, 850), QApplication::palette().color(QPalette::Button));

  // Scrolled to the far corner, the layout moves as a whole.
  window()->resize(600, 400);
  QApplication::processEvents();
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  EXPECT_EQ(placesOf(form()), before);
  // Negative positions prove that the scrolling really happened; the unchanged places alone would
  // also hold in a window that had not scrolled.
  EXPECT_LT(platform::ClientWidgetOf(form())->x(), 0);
  EXPECT_LT(platform::ClientWidgetOf(form())->y(), 0);

  // Made large again, the scroll bars go and the layout is back in the top
  // left corner, as in a maximised window.
  window()->resize(1200, 900);
  QApplication::processEvents();
  EXPECT_EQ(platform::ClientWidgetOf(form())->mapTo(window(), QPoint(0, 0)), QPoint(0, 0));
  form().ShowMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(window()->isMaximized());
  EXPECT_EQ(placesOf(form()), before);
}

// Label11 does not size itself, so a long caption must leave its bounds alone. Its right edge
// stays at 88 + 633 = 721, inside Panel4's width of 729.
TEST_F(Layout, ALongMessageIsCutAtTheLabelsRightEdge) {
  const std::string longText(80, 'W');
  form().Label11->SetCaption(longText);
  EXPECT_EQ(form().Label11->Width(), 633);
  EXPECT_EQ(form().Label11->Height(), 13);
  EXPECT_EQ(platform::WidgetOf(form().Label11)->geometry(), QRect(88, 8, 633, 13));
}

}  // namespace

TEST_F(Layout, TheSlidersTrackShowsNoSelection) {
  // The desktop style fills the track up to the thumb in its highlight
  // colour (blue); the track shows no selection at any position.
  showAndActivate();
  // Both ends and the middle: a fill that grows with the position would be easiest to miss at 0
  // and largest at 200.
  for (int position : {0, 100, 200}) {
    form().TrackBar1->SetPosition(position);
    const QImage slider = platform::WidgetOf(form().TrackBar1)->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < slider.height(); ++y)
      for (int x = 0; x < slider.width(); ++x) {
        const QColor c = slider.pixelColor(x, y);
        // Counts a pixel as blue when its blue exceeds its red by more than 60. Greys have equal
        // parts and give 0, and a faint tint stays below the limit, while a (48, 140, 198) gives
        // 150 and is counted.
        if (c.blue() - c.red() > 60) ++coloured;
      }
    EXPECT_EQ(coloured, 0) << "at position " << position;
  }
}
