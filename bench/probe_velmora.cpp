// The real program, started through the same shell as app/velmora, with
// observers on the application object and a driver that uses the window the
// way the pupil does: the spinner to set the run time, the start button to run.
//
//   probe_velmora --first-frame   quit after the main window's first painted frame
//   probe_velmora --idle MS       one 0.1 s run, then count wake-ups over MS
//   probe_velmora --timing RUNS   RUNS runs each of 0.1 s, 2 s and 4 s: wall time and ticks
//   probe_velmora --ticks N [--mark CM]
//                                 one run of N ticks, the ball released at CM
//                                 (0: it stays at the foot): its CPU time and
//                                 the X server's, for the runner
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "bench/qt_probes.h"
#include "experiment/state.h"
#include "platform/application.h"
#include "ui/unit1.h"
#include "platform/qt/handle.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct RunResult {
  int ticks = 0;
  int tickCount = 0;  // the form's own TickCount at the end
  double wallMs = 0;  // from the click to the tick that stopped the timer
  double cpuMs = 0;   // from the click until the last tick's frame was handled
  double xCpuMs = -1;  // the X server's over the same span, when the runner names it
  std::vector<double> intervalsMs;  // click to tick 1, tick 1 to tick 2, ...
};

// Drives runs through the real form. The timer's handler is wrapped, not
// replaced: each call is stamped on the way in and the wrapped handler runs.
class RunDriver {
 public:
  RunDriver() {
    ui::TForm1& form = *ui::Form1;
    platform::TNotifyEvent handler = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [this, handler](platform::TObject* sender) {
      const Clock::time_point now = Clock::now();
      if (running_) {
        current_.intervalsMs.push_back(MsBetween(last_, now));
        last_ = now;
        ++current_.ticks;
      }
      handler(sender);
      if (running_ && !ui::Form1->Timer1->Enabled()) finish(now);
    };
  }

  // Presses the spinner's upper arrow until the time field reads the text.
  bool SetTime(const std::string& text) {
    for (int press = 0; press < 200 && ui::Form1->Edit2->Text() != text; ++press)
      ui::Form1->UpDown1->Press(platform::btNext);
    return ui::Form1->Edit2->Text() == text;
  }

  void Run(std::function<void(const RunResult&)> done) {
    done_ = std::move(done);
    current_ = RunResult{};
    running_ = true;
    cpuStart_ = bench::CpuSeconds();
    xStart_ = bench::XServerCpuNs();
    start_ = last_ = Clock::now();
    ui::Form1->BitBtn1->Click();
    clickMs_ = MsBetween(start_, Clock::now());
  }

 private:
  void finish(Clock::time_point lastTick) {
    running_ = false;
    current_.wallMs = MsBetween(start_, lastTick);
    std::fprintf(stderr, "run of %d ticks: %.2f ms (the click took %.2f ms); intervals", current_.ticks,
                 current_.wallMs, clickMs_);
    for (double interval : current_.intervalsMs) std::fprintf(stderr, " %.2f", interval);
    std::fprintf(stderr, "\n");
    current_.tickCount = experiment::State().TickCount;
    // The last tick's picture is painted after the handler returns.
    QTimer::singleShot(0, qApp, [this] {
      current_.cpuMs = (bench::CpuSeconds() - cpuStart_) * 1000.0;
      const long long x = bench::XServerCpuNs();
      if (x >= 0 && xStart_ >= 0) current_.xCpuMs = double(x - xStart_) / 1e6;
      done_(current_);
    });
  }

  bool running_ = false;
  RunResult current_;
  Clock::time_point start_, last_;
  double cpuStart_ = 0;
  long long xStart_ = -1;
  double clickMs_ = 0;
  std::function<void(const RunResult&)> done_;
};

// A list of steps, each started once the one before it calls next().
class Steps {
 public:
  using Step = std::function<void(std::function<void()> next)>;
  void Add(Step step) { steps_.push_back(std::move(step)); }
  void Pause(int ms) {
    Add([ms](std::function<void()> next) { QTimer::singleShot(ms, qApp, next); });
  }
  void Start() { runFrom(0); }

 private:
  void runFrom(std::size_t index) {
    if (index == steps_.size()) return;
    steps_[index]([this, index] { runFrom(index + 1); });
  }
  std::vector<Step> steps_;
};

struct Duration {
  const char* text;  // what the time field reads
  double ms;
  std::vector<RunResult> results;
};

void ReportTiming(const std::vector<Duration>& durations) {
  std::vector<double> runWorst, allTicks, medianWall, runLate;
  bool ticksAgree = true;
  int tickTotal = 0;
  for (const Duration& d : durations) {
    std::vector<double> walls;
    for (const RunResult& r : d.results) {
      walls.push_back(r.wallMs);
      const int expected = static_cast<int>(std::lround(d.ms / 100.0));
      ticksAgree = ticksAgree && r.ticks == expected && r.tickCount == expected;
      double worst = 0, late = 0, elapsed = 0;
      for (std::size_t n = 0; n < r.intervalsMs.size(); ++n) {
        const double interval = r.intervalsMs[n];
        worst = std::max(worst, std::fabs(interval - 100.0));
        allTicks.push_back(std::fabs(interval - 100.0));
        ++tickTotal;
        elapsed += interval;
        late = std::max(late, std::fabs(elapsed - 100.0 * double(n + 1)));
      }
      runWorst.push_back(worst);
      runLate.push_back(late);
    }
    const double wall = bench::Median(walls);
    medianWall.push_back(wall);
    const double error = wall - d.ms;
    bench::PrintRow(std::string("Timing: ") + d.text + " s run, wall time (median of " +
                        std::to_string(d.results.size()) + ")",
                    bench::Fixed(wall, 1) + " ms", bench::Fixed(d.ms, 0) + " ms set",
                    bench::Fixed(wall / d.ms, 4) + " (" + (error >= 0 ? "+" : "") + bench::Fixed(error, 1) + " ms)",
                    "within 10 ms", std::fabs(error) <= 10.0);
  }
  const double growth = medianWall.back() - medianWall.front();
  const double nominal = durations.back().ms - durations.front().ms;
  bench::PrintRow("Timing: drift, 4 s run less 0.1 s run", bench::Fixed(growth, 1) + " ms",
                  bench::Fixed(nominal, 0) + " ms", bench::Fixed(growth / nominal, 4),
                  "within 5 ms (no growth with length)", std::fabs(growth - nominal) <= 5.0);
  const double worstMedian = bench::Median(runWorst);
  bench::PrintRow("Timing: worst tick off 100 ms (median over " + std::to_string(runWorst.size()) + " runs)",
                  bench::Fixed(worstMedian, 2) + " ms", "100 ms", bench::Fixed((100.0 + worstMedian) / 100.0, 4),
                  "<= 5 ms", worstMedian <= 5.0);
  const double worstAll = allTicks.empty() ? 0 : *std::max_element(allTicks.begin(), allTicks.end());
  bench::PrintRow("Timing: worst of all " + std::to_string(tickTotal) + " ticks", bench::Fixed(worstAll, 2) + " ms",
                  "100 ms", bench::Fixed((100.0 + worstAll) / 100.0, 4), "<= 5 ms (idle machine)", worstAll <= 5.0);
  // One late tick makes two intervals wrong, one long and one short; against
  // the schedule it counts once, and a period that creeps shows as growth.
  bench::PrintRow("  same, worst tick off click + n x 100 ms (median over runs)",
                  bench::Fixed(bench::Median(runLate), 2) + " ms", "0 ms", "-", "(for reading)", std::string("-"));
  bench::PrintRow("Timing: ticks per run as set, TickCount agrees", ticksAgree ? "all" : "MISMATCH", "-", "-",
                  "all", ticksAgree);
}

// The line that the runner reads of a run of --ticks.
void PrintRun(const RunResult& r) {
  std::printf("run_cpu_ms=%.3f run_ticks=%d run_wall_ms=%.1f x_cpu_ms=%.3f\n", r.cpuMs, r.ticks, r.wallMs,
              r.xCpuMs);
  std::fflush(stdout);
}

// What the time field reads for a run of this many ticks.
std::string TimeText(int ticks) {
  return ticks % 10 ? std::to_string(ticks / 10) + "." + std::to_string(ticks % 10) : std::to_string(ticks / 10);
}

}  // namespace

int main(int argc, char** argv) {
  bench::StartPhases phases;
  phases.mainNs = bench::MonotonicNs();
  const std::string mode = argc >= 2 ? argv[1] : "";
  const int count = argc >= 3 ? std::atoi(argv[2]) : 0;
  const int mark = mode == "--ticks" && argc >= 5 && std::strcmp(argv[3], "--mark") == 0 ? std::atoi(argv[4]) : 0;
  if (mode != "--first-frame" && !((mode == "--idle" || mode == "--timing" || mode == "--ticks") && count > 0)) {
    std::fprintf(stderr, "usage: probe_velmora --first-frame | --idle MS | --timing RUNS | --ticks N [--mark CM]\n");
    return 2;
  }

  RunDriver* driver = nullptr;
  bench::WakeUpCounter* counter = nullptr;
  Steps steps;
  std::vector<Duration> durations{{"0.1", 100, {}}, {"2", 2000, {}}, {"4", 4000, {}}};
  bool failed = false;

  auto afterFirstFrame = [&] {
    if (mode == "--first-frame") {
      bench::PrintFirstFrame(phases);
      QApplication::quit();
      return;
    }
    driver = new RunDriver;
    steps.Pause(300);
    if (mode == "--idle") {
      steps.Add([&](auto next) { driver->Run([next](const RunResult&) { next(); }); });
      steps.Pause(1000);
      steps.Add([&](auto next) {
        counter->Start();
        QTimer::singleShot(count, qApp, next);
      });
      steps.Add([&](auto) {
        const long switches = counter->Stop();
        bench::PrintIdle(switches, counter->TimerEvents());
        QApplication::quit();
      });
    } else {
      std::vector<Duration*> plan;
      if (mode == "--timing")
        for (Duration& d : durations) plan.push_back(&d);
      static const std::string ticksText = TimeText(count);
      static Duration oneRun{ticksText.c_str(), count * 100.0, {}};
      if (mode == "--ticks") plan.push_back(&oneRun);
      const int runs = mode == "--ticks" ? 1 : count;
      if (mark > 0) {
        steps.Add([mark](auto next) {
          ui::Form1->TrackBar1->SetPosition(mark);
          next();
        });
        steps.Pause(150);
      }
      for (Duration* d : plan) {
        steps.Add([&, d](auto next) {
          if (!driver->SetTime(d->text)) {
            std::fprintf(stderr, "probe_velmora: the time field does not reach %s\n", d->text);
            failed = true;
            QApplication::quit();
            return;
          }
          next();
        });
        for (int run = 0; run < runs; ++run) {
          steps.Add([&, d](auto next) {
            driver->Run([d, next](const RunResult& r) {
              d->results.push_back(r);
              next();
            });
          });
          steps.Pause(150);
        }
      }
      steps.Add([&, plan](auto) {
        if (mode == "--timing") ReportTiming(durations);
        else PrintRun(plan.front()->results.front());
        QApplication::quit();
      });
    }
    steps.Start();
  };

  app::ShellOptions options;
  options.beforeCreate = [&] {
    phases.ToolkitUp();
    new bench::FirstFrameWatcher([](const QWidget* w) { return ui::Form1 && w == platform::WidgetOf(ui::Form1); },
                                 afterFirstFrame);
    if (mode == "--idle") counter = new bench::WakeUpCounter;
  };
  int exitCode = app::RunProgram(argc, argv, options);
  platform::Application()->Shutdown();
  if (failed && exitCode == 0) exitCode = 1;
  return exitCode;
}
