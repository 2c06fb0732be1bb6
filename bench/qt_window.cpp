// The yardstick of a Qt programmer: the program's window written straight on
// Qt Widgets, as one would write it without the program's component layer.
// The same texts, faces, sizes, colours and places as the layout
// (ui/resources/TFORM1), the same kinds of controls: labels, a slider with
// tick marks on both sides, two read-only line edits, a spinner's two arrow
// buttons, two push buttons, bevelled panels, a scroll area as the window,
// a context menu, and the picture a QImage painted by QPainter.
//
//   qt_window --first-frame   quit after the window's first painted frame
//   qt_window --show          stay open, to be looked at
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <cstdio>
#include <cstring>

#include "bench/qt_probes.h"
#include "bench/window_face.h"
#include "ui/messages.h"

namespace {

// The size is in pixels, so text measures the same whatever the screen's DPI. WindowFamily asks
// the font database on every call, so a QApplication must exist before the first one.
QFont face(int pixels, bool bold = false) {
  QFont font(bench::WindowFamily());
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The picture: the slope, its scale and the ball at 0 cm, drawn once.
class Picture : public QWidget {
 public:
  explicit Picture(QWidget* parent) : QWidget(parent), image_(841, 337, QImage::Format_RGB32) {
    // Qt skips erasing the background, so paintEvent has to cover every exposed pixel. It does
    // while the widget keeps the image's 841 x 337, since Format_RGB32 has no transparency.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QString::fromUtf8("斜面とボール"));
    setAccessibleDescription(QString::fromUtf8("ボール: 0 cm"));
    image_.fill(Qt::white);
    QPainter painter(&image_);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 255, 255));
    // The incline climbs 200 pixels over 800, so a point i pixels right of the foot lies at (i +
    // 40, 300 - i / 4).
    const QPoint slope[] = {{40, 300}, {840, 300}, {840, 100}};
    painter.drawPolygon(slope, 3);
    // Short marks come every 40 pixels: i = 40 gives a line from (80, 290) to (80, 292). The next
    // loop's long marks stand at i = 200, 400 and 600, labelled 50, 100 and 150, hence 4 pixels to
    // a centimetre.
    for (int i = 40; i < 800; i += 40) painter.drawLine(i + 40, 300 - i / 4, i + 40, 302 - i / 4);
    for (int i = 200; i < 800; i += 200) painter.drawLine(i + 40, 300 - i / 4, i + 42, 314 - i / 4);
    QFont labels = face(13);
    labels.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(labels);
    painter.setPen(QColor(0, 0, 128));
    painter.setBackground(QColor(0, 255, 255));
    // Each number is drawn on a box of the slope's own colour, which hides the lower part of the
    // long mark behind it; the marks must therefore be drawn before the numbers.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // drawText takes the baseline, so adding the ascent lets the heights below be the tops of the
    // numbers.
    const int ascent = QFontMetrics(labels).ascent();
    painter.drawText(235, 257 + ascent, QStringLiteral("50"));
    painter.drawText(435, 207 + ascent, QStringLiteral("100"));
    painter.drawText(635, 157 + ascent, QStringLiteral("150"));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::red);
    // The one-pixel outline widens this to 15 x 15 pixels, the same box that ballBox in
    // tick_floor.cpp gives for s = 0: (30, 285).
    painter.drawEllipse(30, 285, 14, 14);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // Source and target are the same rectangle, so only the exposed part is copied, without
    // scaling. This relies on widget and image sharing one origin.
    painter.drawImage(event->rect().topLeft(), image_, event->rect());
  }

 private:
  QImage image_;
};

QFrame* panel(QWidget* parent, QRect bounds, QFrame::Shadow shadow, int lineWidth, const char* name,
              QColor color = QColor()) {
  auto* frame = new QFrame(parent);
  frame->setGeometry(bounds);
  frame->setFrameStyle(QFrame::Panel | shadow);
  frame->setLineWidth(lineWidth);
  frame->setAccessibleName(QString::fromUtf8(name));
  // An invalid colour, the default, leaves the inherited palette alone. A given one also needs
  // autoFillBackground, because a plain frame does not paint its Window colour by itself.
  if (color.isValid()) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, color);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
  }
  return frame;
}

QLabel* label(QWidget* parent, int left, int top, const char* text, const QFont& font,
              QColor color = QColor()) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setFont(font);
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  label->move(left, top);
  // Nothing here uses a Qt layout, so the label must be sized by hand, and only after its font is
  // set, since the size follows from text and font.
  label->adjustSize();
  return label;
}

QLineEdit* field(QWidget* parent, QRect bounds, const char* text, const char* name) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setGeometry(bounds);
  edit->setFont(face(16));
  edit->setReadOnly(true);
  edit->setAcceptDrops(false);
  edit->setAccessibleName(QString::fromUtf8(name));
  return edit;
}

QPushButton* button(QWidget* parent, QRect bounds, const char* text, const QFont& font, QColor color = QColor()) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setGeometry(bounds);
  button->setFont(font);
  button->setAutoDefault(false);
  if (color.isValid()) {
    // Push buttons take their text colour from ButtonText, where label() sets WindowText.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
  }
  return button;
}

// The window as a Qt programmer lays it out: the layout's places by hand.
class Window : public QScrollArea {
 public:
  Window() {
    setFrameShape(QFrame::NoFrame);
    // The client grows with the window but never below its minimum of 870 x 640; a smaller window
    // gets scroll bars, and the children keep their places.
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWindowTitle(QStringLiteral("Velmora"));
    auto* client = new QWidget;
    client->setMinimumSize(870, 640);
    client->setContextMenuPolicy(Qt::CustomContextMenu);
    QAction* always = menu_.addAction(QString::fromUtf8("メモリを常に表示する"));
    always->setCheckable(true);
    connect(client, &QWidget::customContextMenuRequested, this,
            [this, client](const QPoint& at) { menu_.popup(client->mapToGlobal(at)); });

    const QFont small = face(12), large = face(16);
    label(client, 246, 496, "50", small);
    label(client, 440, 496, "100", small);
    label(client, 640, 496, "150", small);
    label(client, 840, 496, "200", small);
    label(client, 48, 496, "0", small);

    // The 4-pixel border leaves 849 - 8 = 841 by 345 - 8 = 337, exactly the picture's size. On the
    // client the picture starts at (12, 108), where tick_floor.cpp puts its own.
    QFrame* slope = panel(client, {8, 104, 849, 345}, QFrame::Sunken, 4, "斜面");
    (new Picture(slope))->setGeometry(4, 4, 841, 337);

    auto* slider = new QSlider(Qt::Horizontal, client);
    slider->setGeometry(40, 456, 817, 41);
    slider->setRange(0, 200);
    slider->setPageStep(2);
    // Ticks fall at 0, 10, ... 200, the same 10 cm spacing as the short marks in the picture.
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setAccessibleName(QString::fromUtf8("ボールを置く地点"));

    QPushButton* quit = button(client, {752, 568, 97, 33}, "終了", small);
    // Closing the last visible window ends the event loop by Qt's default, which is how a --show
    // run finishes.
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    QFrame* timer = panel(client, {280, 512, 265, 49}, QFrame::Raised, 1, "タイマーのセット");
    label(timer, 24, 16, "タイマーのセット", large);
    label(timer, 232, 16, "秒", large);
    // Places are relative to the panel: 280 + 144 and 512 + 12 put the field at (424, 524) on the
    // client, as in tick_floor.cpp.
    field(timer, {144, 12, 65, 24}, "0.1", "タイマーのセット");
    for (int arrow = 0; arrow < 2; ++arrow) {
      auto* step = new QToolButton(timer);
      step->setArrowType(arrow ? Qt::DownArrow : Qt::UpArrow);
      // Two buttons of height 12 share the field's 24 pixels and start at its right edge, 144 + 65
      // = 209.
      step->setGeometry(209, 12 + 12 * arrow, 17, 12);
      step->setFocusPolicy(Qt::NoFocus);
      step->setAutoRepeat(true);
    }

    QFrame* place = panel(client, {16, 512, 257, 49}, QFrame::Raised, 1, "ボールを置く地点");
    label(place, 16, 16, "ボールを置く地点", large);
    label(place, 222, 16, "ｃｍ", large);
    field(place, {142, 12, 73, 24}, "0", "ボールを置く地点");

    button(client, {552, 512, 297, 49}, "実験スタート", face(16, true), Qt::red);

    QFrame* messages = panel(client, {16, 568, 729, 33}, QFrame::Raised, 1, "メッセージ", Qt::white);
    label(messages, 16, 8, "メッセージ）", face(13, true), Qt::blue);
    QLabel* message = label(messages, 88, 8, ui::kPlacingMessage, face(13));
    // Replaces the width that adjustSize chose, so it no longer depends on the text: 88 + 633 =
    // 721 ends 8 pixels before the panel's edge.
    message->setFixedWidth(633);

    QFrame* task = panel(client, {8, 8, 849, 89}, QFrame::Raised, 1, "課題", QColor(192, 220, 192));
    label(task, 72, 32,
          "カーテンレールを斜めにセットした斜面にビー玉を転がす。160cmの地点から転がしたところ、"
          "４秒で下まで達した。",
          large);
    label(task, 69, 56, "では、この斜面で２秒で下まで転がる地点を探しなさい。", large);
    label(task, 16, 8, "【課題】", large);

    // The scroll area takes ownership of the client here. The children are added first, as ones
    // added to a visible client later would need their own show().
    setWidget(client);
    slider->setFocus();
  }

 private:
  QMenu menu_;
};

}  // namespace

int main(int argc, char** argv) {
  bench::StartPhases phases;
  // Taken before anything else, so that the argument check and the toolkit's start count as part
  // of the run.
  phases.mainNs = bench::MonotonicNs();
  const bool show = argc >= 2 && std::strcmp(argv[1], "--show") == 0;
  // Checked before QApplication is made, so a wrong call returns 2 without needing a display.
  if (!show && (argc < 2 || std::strcmp(argv[1], "--first-frame") != 0)) {
    std::fprintf(stderr, "usage: qt_window --first-frame | --show\n");
    return 2;
  }
  QApplication app(argc, argv);
  // Needs qApp, and queues a timer that writes loopNs into phases once exec runs; phases must stay
  // alive until then.
  phases.ToolkitUp();
  QApplication::setFont(face(12));
  // Declared after app, so it is destroyed first, as widgets must be.
  Window window;
  window.resize(870, 640);
  // Installed before show() so that the first paint cannot be missed. qApp owns the watcher, whose
  // callbacks hold references to main's locals. Comparing addresses keeps other top-level windows,
  // such as the menu, from counting.
  new bench::FirstFrameWatcher([&](const QWidget* w) { return w == &window; },
                               [&] {
                                 if (show) return;
                                 // PrintFirstFrame reads the clock itself, so it comes ahead of
                                 // quit().
                                 bench::PrintFirstFrame(phases);
                                 QApplication::quit();
                               });
  window.show();
  return QApplication::exec();
}
