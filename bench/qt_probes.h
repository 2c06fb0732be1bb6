#pragma once
// Observers that the probes install on the application object, so that the
// measured program itself stays as it is.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "bench/probe_common.h"

namespace bench {

// Calls back once the first frame of a window has been painted: the filter
// sees the first paint event of a widget of that window, and a zero timer
// then runs after the whole paint and flush of that frame has returned.
class FirstFrameWatcher : public QObject {
 public:
  FirstFrameWatcher(std::function<bool(const QWidget* window)> isTarget, std::function<void()> onFrame)
      : QObject(qApp), isTarget_(std::move(isTarget)), onFrame_(std::move(onFrame)) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!fired_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        isTarget_(static_cast<QWidget*>(watched)->window())) {
      fired_ = true;
      QTimer::singleShot(0, qApp, onFrame_);
    }
    return false;
  }

 private:
  std::function<bool(const QWidget*)> isTarget_;
  std::function<void()> onFrame_;
  bool fired_ = false;
};

// Counts what wakes the GUI thread while the program should be asleep: timer
// events delivered to any object, and the context switches of all threads.
class WakeUpCounter : public QObject {
 public:
  WakeUpCounter() : QObject(qApp) { qApp->installEventFilter(this); }

  void Start() {
    timerEvents_ = 0;
    counting_ = true;
    start_ = ThreadSwitches();
  }
  // Stops counting; returns the voluntary switches since Start.
  long Stop() {
    counting_ = false;
    return ThreadSwitches().voluntary - start_.voluntary;
  }
  long TimerEvents() const { return timerEvents_; }

  bool eventFilter(QObject*, QEvent* event) override {
    if (counting_ && event->type() == QEvent::Timer) ++timerEvents_;
    return false;
  }

 private:
  bool counting_ = false;
  long timerEvents_ = 0;
  Switches start_;
};

// When the phases of a start began: main() entered, the toolkit up, the event
// loop entered with the window made and shown.
struct StartPhases {
  std::int64_t mainNs = 0;
  std::int64_t toolkitNs = 0;
  std::int64_t loopNs = 0;

  // Notes the toolkit's phase now, and the loop's once the loop runs.
  void ToolkitUp() {
    toolkitNs = MonotonicNs();
    QTimer::singleShot(0, qApp, [this] { loopNs = MonotonicNs(); });
  }
};

// The line that a first-frame probe prints for the runner.
inline void PrintFirstFrame(const StartPhases& phases) {
  velmora_bench_first_frame();
  std::printf("frame_ns=%lld hwm_kb=%ld main_ns=%lld toolkit_ns=%lld loop_ns=%lld\n",
              static_cast<long long>(MonotonicNs()), PeakResidentKb(), static_cast<long long>(phases.mainNs),
              static_cast<long long>(phases.toolkitNs), static_cast<long long>(phases.loopNs));
  std::fflush(stdout);
}

// CPU of a run of ticks: the process's own and the X server's (when the
// runner names it), from Start to the line that Print writes for the runner.
class RunCpu {
 public:
  void Start() {
    cpu_ = CpuSeconds();
    x_ = XServerCpuNs();
    wall_ = MonotonicNs();
  }
  void Print(int ticks) const {
    const long long x = XServerCpuNs();
    std::printf("run_cpu_ms=%.3f run_ticks=%d run_wall_ms=%.1f x_cpu_ms=%.3f\n", (CpuSeconds() - cpu_) * 1000.0,
                ticks, double(MonotonicNs() - wall_) / 1e6, x >= 0 && x_ >= 0 ? double(x - x_) / 1e6 : -1.0);
    std::fflush(stdout);
  }

 private:
  double cpu_ = 0;
  long long x_ = -1;
  std::int64_t wall_ = 0;
};

// The line that an idle probe prints for the runner.
inline void PrintIdle(long switches, long timerEvents) {
  std::printf("idle_switches=%ld idle_timer_events=%ld\n", switches, timerEvents);
  std::fflush(stdout);
}

}  // namespace bench
