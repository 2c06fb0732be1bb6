// The floor for the CPU of one tick: the least that a Qt program does to show
// what a tick of the program changes. Every 100 ms it fills an 841 x 337 image,
// has it blitted where the picture stands, and sets one line edit's text where
// the time field stands, counting down by 0.1 as the field does.
//
//   tick_floor --ticks N   after the first frame, one start and N ticks; prints
//                          the CPU time of the process over them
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

QString tenths(int value) { return value % 10 ? QString::number(value / 10.0, 'f', 1) : QString::number(value / 10); }

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc >= 3 && std::strcmp(argv[1], "--ticks") == 0 ? std::atoi(argv[2]) : 0;
  if (ticks <= 0) {
    std::fprintf(stderr, "usage: tick_floor --ticks N\n");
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
  double cpuStart = 0;
  std::int64_t wallStart = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(100);
  auto step = [&] {
    image.fill(Qt::white);
    view->update();
    field->setText(tenths(left));
  };
  QObject::connect(&timer, &QTimer::timeout, [&] {
    left = left > 1 ? left - 1 : ticks;
    step();
    if (++done < ticks) return;
    timer.stop();
    // The last tick's frame is painted after the handler returns.
    QTimer::singleShot(0, qApp, [&] {
      const double cpuMs = (bench::CpuSeconds() - cpuStart) * 1000.0;
      std::printf("run_cpu_ms=%.3f run_ticks=%d run_wall_ms=%.1f\n", cpuMs, done,
                  double(bench::MonotonicNs() - wallStart) / 1e6);
      std::fflush(stdout);
      QApplication::quit();
    });
  });
  new bench::FirstFrameWatcher([&](const QWidget* w) { return w == &window; },
                               [&] {
                                 QTimer::singleShot(300, qApp, [&] {
                                   // As the start button does: one picture, then the timer.
                                   cpuStart = bench::CpuSeconds();
                                   wallStart = bench::MonotonicNs();
                                   step();
                                   timer.start();
                                 });
                               });
  window.show();
  return QApplication::exec();
}
