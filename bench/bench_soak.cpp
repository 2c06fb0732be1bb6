// The memory figure of long use: one window through at least 1 000 runs and
// 100 000 ticks, with the slider, the spinner and the menu item used between
// runs and during them, as tests/test_soak does in ten shorter sessions.
// Prints the resident set and the heap in use after a first run and after
// the soak; the growth between the two is the figure. A leak of a few bytes a
// tick would show here as megabytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "experiment/state.h"
#include "platform/application.h"
#include "platform/qt/toolkit.h"
#include "ui/unit1.h"

namespace {

constexpr int kRuns = 1000;
constexpr long kTicks = 100'000;

// The resident set, from the kernel's own count.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

long heapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

struct Figures {
  long runs = 0, ticks = 0, boxes = 0;
  long rssBefore = 0, rssAfter = 0, rssAfterClose = 0;
  long heapBefore = 0, heapAfter = 0, heapAfterClose = 0;
};
Figures figures;

std::uint32_t seed = 2024;
int below(int n) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
}

// One run from press to the tick that ends it; returns its ticks.
long runOnce(ui::TForm1& form) {
  form.BitBtn1->Click();
  const int busyAt = below(40);
  long ticks = 0;
  while (form.Timer1->Enabled() && ticks < 2000) {
    if (ticks == busyAt) {
      switch (below(4)) {
        case 0: form.UpDown1->Press(platform::btNext); break;
        case 1: form.UpDown1->Press(platform::btPrev); break;
        case 2: form.TrackBar1->SetPosition(below(201)); break;
        case 3: form.N1->Click(); break;
      }
    }
    form.Timer1->Tick();
    ++ticks;
  }
  return ticks;
}

void BM_Soak(benchmark::State& state) {
  for (auto _ : state) {
    experiment::State() = {};
    figures = {};
    platform::Application()->SetTitle("Velmora");
    platform::Application()->SetErrorBoxPresenter([](const platform::TErrorBoxRequest&) { ++figures.boxes; });
    platform::Application()->CreateForm(ui::Form1);
    ui::TForm1& form = *ui::Form1;
    // The first run makes what is made once (the picture, the fonts).
    runOnce(form);
    figures.rssBefore = residentKiB();
    figures.heapBefore = heapInUseKiB();

    while (figures.runs < kRuns || figures.ticks < kTicks) {
      if (below(2) == 0) form.TrackBar1->SetPosition(below(201));
      // Mostly long runs near the spinner's top, one in five short.
      const int target = below(5) == 0 ? below(40) : 88 + below(13);
      for (int guard = 0; form.UpDown1->Position() != target && guard < 200; ++guard)
        form.UpDown1->Press(form.UpDown1->Position() < target ? platform::btNext : platform::btPrev);
      if (below(5) == 0) form.N1->Click();
      figures.ticks += runOnce(form);
      ++figures.runs;
    }
    figures.rssAfter = residentKiB();
    figures.heapAfter = heapInUseKiB();

    delete ui::Form1;
    ui::Form1 = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    figures.rssAfterClose = residentKiB();
    figures.heapAfterClose = heapInUseKiB();
    platform::Application()->SetErrorBoxPresenter(nullptr);
  }
  state.counters["runs"] = static_cast<double>(figures.runs);
  state.counters["ticks"] = static_cast<double>(figures.ticks);
  state.counters["rss_growth_KiB"] = static_cast<double>(figures.rssAfter - figures.rssBefore);
  state.counters["heap_growth_KiB"] = static_cast<double>(figures.heapAfter - figures.heapBefore);
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::InstallToolkitServices();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (figures.runs == 0) return 0;
  std::printf("soak: %ld runs, %ld ticks, %ld error boxes\n", figures.runs, figures.ticks, figures.boxes);
  std::printf("soak: resident set %ld KiB after the first run, %ld KiB after the soak (%+ld KiB), %ld KiB once the "
              "window is gone\n",
              figures.rssBefore, figures.rssAfter, figures.rssAfter - figures.rssBefore, figures.rssAfterClose);
  std::printf("soak: heap in use %ld KiB after the first run, %ld KiB after the soak (%+ld KiB), %ld KiB once the "
              "window is gone\n",
              figures.heapBefore, figures.heapAfter, figures.heapAfter - figures.heapBefore, figures.heapAfterClose);
  return figures.boxes == 0 ? 0 : 1;
}
