// The floors for the CPU of one tick: the least that a Qt program does to show
// what a tick of the program changes. Every 100 ms it sets one line edit's
// text where the time field stands, counting down by 0.1 as the field does,
// and either fills the whole 841 x 337 image and has it blitted where the
// picture stands, or (--ball) repaints only the ball's box: the box that the
// ball left filled, the ball drawn in its new box, and the two boxes alone
// blitted, the ball rolling from 160 cm as the program's does.
//
//   tick_floor --ticks N [--ball]   after the first frame, one start and N
//                          ticks; prints the CPU time of the process over them
//                          (and the X server's, when the runner names it)
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "bench/qt_probes.h"

namespace {

class PictureView : public QWidget {
 public:
  PictureView(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), image_, event->rect());
  }

 private:
  const QImage& image_;
};

// The ball's box at a tick of a run from 160 cm: s = 160 - 10 t^2 on the
// slope, at (4 s + 40, 300 - s) on the picture, 15 x 15 pixels.
QRect ballBox(int tick) {
  const double t = tick / 10.0, s = std::max(0.0, 160.0 - 10.0 * t * t);
  const int x = int(4 * s + 40), y = int(300 - s);
  return QRect(x - 10, y - 15, 15, 15);
}

QString tenths(int value) { return value % 10 ? QString::number(value / 10.0, 'f', 1) : QString::number(value / 10); }

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc >= 3 && std::strcmp(argv[1], "--ticks") == 0 ? std::atoi(argv[2]) : 0;
  const bool ball = argc >= 4 && std::strcmp(argv[3], "--ball") == 0;
  if (ticks <= 0) {
    std::fprintf(stderr, "usage: tick_floor --ticks N [--ball]\n");
    return 2;
  }
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Velmora"));
  window.resize(870, 640);
  QImage image(841, 337, QImage::Format_RGB32);
  image.fill(Qt::white);
  auto* view = new PictureView(&window, image);
  view->setGeometry(12, 108, 841, 337);
  auto* field = new QLineEdit(&window);
  field->setGeometry(424, 524, 65, 24);
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(16);
  field->setFont(font);
  field->setReadOnly(true);
  field->setText(tenths(ticks));

  int left = ticks;
  int done = 0;
  bench::RunCpu cpu;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(100);
  QRect shown;  // where the ball is on the image
  auto step = [&] {
    if (ball) {
      const QRect box = ballBox(done);
      QPainter painter(&image);
      if (!shown.isNull()) painter.fillRect(shown, Qt::white);
      painter.setPen(Qt::black);
      painter.setBrush(Qt::red);
      painter.drawEllipse(box.adjusted(0, 0, -1, -1));
      view->update(shown | box);
      shown = box;
    } else {
      image.fill(Qt::white);
      view->update();
    }
    field->setText(tenths(left));
  };
  QObject::connect(&timer, &QTimer::timeout, [&] {
    left = left > 1 ? left - 1 : ticks;
    step();
    if (++done < ticks) return;
    timer.stop();
    // The last tick's frame is painted after the handler returns.
    QTimer::singleShot(0, qApp, [&] {
      cpu.Print(done);
      QApplication::quit();
    });
  });
  new bench::FirstFrameWatcher([&](const QWidget* w) { return w == &window; },
                               [&] {
                                 QTimer::singleShot(300, qApp, [&] {
                                   // As the start button does: one picture, then the timer.
                                   cpu.Start();
                                   step();
                                   timer.start();
                                 });
                               });
  window.show();
  return QApplication::exec();
}
