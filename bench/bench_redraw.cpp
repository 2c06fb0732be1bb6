// One full redraw of the picture (DrawScene, then DrawBall at 40 cm), with and
// without the scale, against a plain fill of the same 841 x 337 bitmap. Prints
// the medians and the ratio redraw / fill at the end; the aim is at most 4.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/qt/toolkit.h"
#include "render/scene.h"

namespace {

constexpr int kWidth = 841;
constexpr int kHeight = 337;

void BM_Redraw(benchmark::State& state) {
  const bool showScale = state.range(0) != 0;
  platform::TBitmap bitmap(kWidth, kHeight);
  platform::TCanvas canvas(bitmap);
  for (auto _ : state) {
    render::DrawScene(canvas, kWidth, kHeight, showScale);
    render::DrawBall(canvas, 40);
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Redraw)->ArgName("scale")->Arg(1)->Arg(0)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Fill(benchmark::State& state) {
  platform::TBitmap bitmap(kWidth, kHeight);
  platform::TCanvas canvas(bitmap);
  canvas.Brush.Color = platform::clWhite;  // the redraw's own first step
  for (auto _ : state) {
    canvas.FillRect(platform::TRect{0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Fill)->Repetitions(9)->ReportAggregatesOnly(true);

// The console report, plus the medians kept for the closing ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
  }

  void PrintRatios() const {
    const auto fill = medians_.find("BM_Fill");
    if (fill == medians_.end()) return;
    for (const auto& [name, time] : medians_) {
      if (name.rfind("BM_Redraw", 0) != 0) continue;
      std::printf("redraw/fill ratio (%s): %.2f  (median redraw %.1f us, median fill %.1f us)\n", name.c_str(),
                  time / fill->second, time / 1000.0, fill->second / 1000.0);
    }
  }

 private:
  std::map<std::string, double> medians_;  // nanoseconds
};

}  // namespace

int main(int argc, char** argv) {
  // Text goes through Qt, which needs an application object and fonts.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  platform::InstallToolkitServices();

  // Repetitions of the redraw and of the fill take turns, so that a burst of
  // load on the machine does not fall on one of them only.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
