// The yardstick for the program's start-up, memory and idle figures: a bare
// window of the main window's outer size on the same toolkit, observed the
// same way as the program.
//
//   baseline_window --first-frame [--text]
//       quit after the first painted frame; with --text the window shows one
//       line of Japanese in the substitute face, which prices text as such
//   baseline_window --idle MS
//       after the first frame, count wake-ups over MS
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/qt_probes.h"

int main(int argc, char** argv) {
  bench::StartPhases phases;
  phases.mainNs = bench::MonotonicNs();
  const bool idle = argc >= 3 && std::strcmp(argv[1], "--idle") == 0;
  if (!idle && (argc < 2 || std::strcmp(argv[1], "--first-frame") != 0)) {
    std::fprintf(stderr, "usage: baseline_window --first-frame [--text] | --idle MS\n");
    return 2;
  }
  const bool text = !idle && argc >= 3 && std::strcmp(argv[2], "--text") == 0;
  const int idleMs = idle ? std::atoi(argv[2]) : 0;

  QApplication app(argc, argv);
  phases.ToolkitUp();
  QWidget window;
  window.resize(870, 640);
  if (text) {
    auto* line = new QLabel(QString::fromUtf8("カーテンレールを斜めにセットした斜面にビー玉を転がす。"), &window);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(16);
    line->setFont(font);
    line->move(20, 20);
  }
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
