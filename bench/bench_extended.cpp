// The cost of Extended: one operation each (add, multiply, divide), the
// decimal text and parse of the time field, and the arithmetic of a whole
// run of 40 ticks (the 0.1 test, the count-down, the motion law and the ball
// box of every tick). The program is built twice, once for the native and once
// for the portable implementation (bench_extended_portable), and prints which
// one it measures; bench/run_all.sh sets the two side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "experiment/motion.h"
#include "experiment/number_text.h"
#include "experiment/time_steps.h"
#include "platform/extended.h"
#include "render/scene.h"

namespace {

using platform::Extended;

// Operands like those of the program: tenths, positions, products of them.
constexpr int kCount = 256;
std::array<Extended, kCount> Operands(int seed) {
  std::array<Extended, kCount> values{};
  for (int i = 0; i < kCount; ++i) values[i] = Extended((i * 37 + seed) % 2001 + 1) / 10 + Extended(0.1) * seed;
  return values;
}

template <typename Op>
void RunOp(benchmark::State& state, Op op) {
  const auto a = Operands(1), b = Operands(7);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      Extended r = op(a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Add(benchmark::State& state) { RunOp(state, [](Extended x, Extended y) { return x + y; }); }
void BM_Multiply(benchmark::State& state) { RunOp(state, [](Extended x, Extended y) { return x * y; }); }
void BM_Divide(benchmark::State& state) { RunOp(state, [](Extended x, Extended y) { return x / y; }); }

void BM_DecimalText(benchmark::State& state) {
  std::array<double, kCount> values{};
  for (int i = 0; i < kCount; ++i) values[i] = (Extended(i * 13 % 1001 + 1) / 10).ToDouble();
  for (auto _ : state) {
    for (double v : values) benchmark::DoNotOptimize(experiment::DecimalText(v));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_DecimalParse(benchmark::State& state) {
  std::array<std::string, kCount> texts{};
  for (int i = 0; i < kCount; ++i) texts[i] = experiment::DecimalText((Extended(i * 13 % 1001 + 1) / 10).ToDouble());
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(experiment::ParseDecimal(text));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// A run from 160 cm for 4 s, as the timer's handler computes it.
void BM_RunOf40Ticks(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = "4";
    for (int tick = 1; tick <= 40; ++tick) {
      text = experiment::ExceedsStep(text) ? experiment::CountDown(text) : experiment::DecimalText(4.0);
      benchmark::DoNotOptimize(render::BallBox(experiment::PositionAtTick(160, tick)));
    }
    benchmark::DoNotOptimize(text);
  }
}

BENCHMARK(BM_Add);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_DecimalText);
BENCHMARK(BM_DecimalParse);
BENCHMARK(BM_RunOf40Ticks);

}  // namespace

int main(int argc, char** argv) {
  std::printf("extended implementation: %s\n", VELMORA_EXTENDED_NATIVE ? "native" : "portable");
  std::fflush(stdout);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
