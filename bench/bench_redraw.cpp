// The picture's redraw against a plain fill of the same 841 x 337 bitmap.
// BM_Redraw is a tick's: DrawScene, then DrawBall at the next position of a
// rolling run from 160 cm, then the picture read as the flush reads it (the
// changed rectangle taken, the pixels read). BM_RedrawWhole is the same
// redraw when none of the pixels can be kept (the first picture, or after
// they were written by hand): every pixel painted again. Each with and
// without the scale. Prints the medians and the ratio redraw / fill at the
// end; the aim for a tick is at most 1.5.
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

// The ball's positions over a run of 4 s from 160 cm, one a tick.
double ballAt(int tick) {
  const double t = (tick % 41) / 10.0;
  return 160 - 10 * t * t;
}

void BM_Redraw(benchmark::State& state) {
  const bool showScale = state.range(0) != 0;
  platform::TBitmap bitmap(kWidth, kHeight);
  const platform::TBitmap& picture = bitmap;
  platform::TCanvas canvas(bitmap);
  int tick = 0;
  for (auto _ : state) {
    render::DrawScene(canvas, kWidth, kHeight, showScale);
    render::DrawBall(canvas, ballAt(tick++));
    benchmark::DoNotOptimize(canvas.TakeChangedRect());
    benchmark::DoNotOptimize(picture.Indices());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Redraw)->ArgName("scale")->Arg(1)->Arg(0)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RedrawWhole(benchmark::State& state) {
  const bool showScale = state.range(0) != 0;
  platform::TBitmap bitmap(kWidth, kHeight);
  platform::TCanvas canvas(bitmap);
  for (auto _ : state) {
    render::DrawScene(canvas, kWidth, kHeight, showScale);
    render::DrawBall(canvas, 40);
    // A pixel written to the bitmap itself: the canvas may keep none of them.
    bitmap.SetPixel(0, 0, bitmap.Pixel(0, 0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RedrawWhole)->ArgName("scale")->Arg(1)->Arg(0)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Fill(benchmark::State& state) {
  platform::TBitmap bitmap(kWidth, kHeight);
  platform::TCanvas canvas(bitmap);
  canvas.Brush.Color = platform::clWhite;  // the redraw's own first step
  for (auto _ : state) {
    canvas.FillRect(platform::TRect{0, 0, kWidth, kHeight});
    // Painted when a pixel is read, every time: the pixel written then
    // leaves the canvas nothing that it could keep.
    bitmap.SetPixel(0, 0, bitmap.Pixel(0, 0));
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
      std::printf("redraw/fill ratio (%s): %.2f  (median redraw %.2f us, median fill %.2f us)\n", name.c_str(),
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
