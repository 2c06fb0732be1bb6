// The yardsticks for the program's start-up, memory and idle figures: windows
// of the main window's outer size on the same toolkit, observed the same way
// as the program.
//
//   baseline_window --first-frame [--texts]
//       quit after the first painted frame; with --texts the window paints
//       every text that the program's window shows when it starts, read from
//       the same layout, in the same faces, sizes and colours at the same
//       places: any window with this much Japanese text pays that font work
//   baseline_window --idle MS
//       after the first frame of the bare window, count wake-ups over MS
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/layout_texts.h"
#include "bench/qt_probes.h"
#include "bench/window_face.h"
#include "platform/resources.h"
#include "ui/messages.h"

namespace {

// A layout colour on this window: the system colours from the toolkit's
// palette, as the program's binding resolves them, the others as they are.
QColor colorOf(platform::TColor color, const QPalette& palette) {
  if (color == platform::clWindow) return palette.color(QPalette::Base);
  if (color == platform::clBtnFace) return palette.color(QPalette::Button);
  if (color.isSystem()) return palette.color(QPalette::WindowText);
  return QColor(color.red(), color.green(), color.blue());
}

class TextsWindow : public QWidget {
 public:
  TextsWindow() : layout_(bench::ReadLayoutTexts(platform::FindResource("TFORM1").value_or(""))) {
    const QString family = bench::WindowFamily();
    // The message line, empty in the layout, shows what the window's
    // creation writes there.
    for (bench::PlacedText& text : layout_.texts)
      if (text.fixedWidth && text.text.empty()) text.text = ui::kPlacingMessage;
    for (const bench::PlacedText& text : layout_.texts) {
      QFont font(family);
      font.setPixelSize(text.font.pixelSize);
      font.setBold(text.font.bold);
      fonts_.push_back(font);
    }
    // The picture's scale labels: 10 points, without antialiasing, navy on aqua.
    pictureFont_ = QFont(family);
    pictureFont_.setPixelSize(13);
    pictureFont_.setStyleStrategy(QFont::NoAntialias);
    if (layout_.texts.empty()) std::fprintf(stderr, "baseline_window: the layout shows no text\n");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), colorOf(platform::clBtnFace, palette()));
    for (const bench::PlacedFill& fill : layout_.fills)
      painter.fillRect(fill.left, fill.top, fill.width, fill.height, colorOf(fill.color, palette()));
    // The picture: 841 x 337 at (12, 108), with its three labels.
    painter.fillRect(12, 108, 841, 337, Qt::white);
    painter.setFont(pictureFont_);
    painter.setPen(colorOf(platform::clNavy, palette()));
    painter.setBackground(colorOf(platform::clAqua, palette()));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const int ascent = QFontMetrics(pictureFont_).ascent();
    painter.drawText(12 + 235, 108 + 257 + ascent, QStringLiteral("50"));
    painter.drawText(12 + 435, 108 + 207 + ascent, QStringLiteral("100"));
    painter.drawText(12 + 635, 108 + 157 + ascent, QStringLiteral("150"));
    painter.setBackgroundMode(Qt::TransparentMode);
    for (std::size_t i = 0; i < layout_.texts.size(); ++i) {
      const bench::PlacedText& text = layout_.texts[i];
      const QString string = QString::fromStdString(text.text);
      const QRect box(text.left, text.top, text.width, text.height);
      painter.setFont(fonts_[i]);
      painter.setPen(colorOf(text.font.color, palette()));
      switch (text.place) {
        case bench::TextPlace::kTopLeft:
          if (text.fixedWidth) painter.setClipRect(text.left, 0, text.width, height());
          painter.drawText(text.left, text.top + QFontMetrics(fonts_[i]).ascent(), string);
          painter.setClipping(false);
          break;
        case bench::TextPlace::kCentred:
          painter.drawText(box, Qt::AlignCenter, string);
          break;
        case bench::TextPlace::kFieldStart:
          painter.fillRect(box, colorOf(platform::clWindow, palette()));
          painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, string);
          break;
      }
    }
  }

 private:
  bench::LayoutTexts layout_;
  std::vector<QFont> fonts_;
  QFont pictureFont_;
};

}  // namespace

int main(int argc, char** argv) {
  bench::StartPhases phases;
  phases.mainNs = bench::MonotonicNs();
  const bool idle = argc >= 3 && std::strcmp(argv[1], "--idle") == 0;
  if (!idle && (argc < 2 || std::strcmp(argv[1], "--first-frame") != 0)) {
    std::fprintf(stderr, "usage: baseline_window --first-frame [--texts] | --idle MS\n");
    return 2;
  }
  const bool texts = !idle && argc >= 3 && std::strcmp(argv[2], "--texts") == 0;
  const int idleMs = idle ? std::atoi(argv[2]) : 0;

  QApplication app(argc, argv);
  phases.ToolkitUp();
  std::unique_ptr<QWidget> owned(texts ? new TextsWindow : new QWidget);
  QWidget& window = *owned;
  window.setWindowTitle(QStringLiteral("Velmora"));
  window.resize(870, 640);
  bench::WakeUpCounter* counter = idle ? new bench::WakeUpCounter : nullptr;
  new bench::FirstFrameWatcher([&](const QWidget* w) { return w == &window; },
                               [&] {
                                 if (!idle) {
                                   bench::PrintFirstFrame(phases);
                                   QApplication::quit();
                                   return;
                                 }
                                 // Let the first frame's aftermath settle before counting.
                                 QTimer::singleShot(1000, qApp, [&] {
                                   counter->Start();
                                   QTimer::singleShot(idleMs, qApp, [&] {
                                     const long switches = counter->Stop();
                                     bench::PrintIdle(switches, counter->TimerEvents());
                                     QApplication::quit();
                                   });
                                 });
                               });
  window.show();
  return QApplication::exec();
}
