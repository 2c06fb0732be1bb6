// Starts the program's probe and the baseline window as separate processes and
// prints the figures of the two side by side, as table rows.
//
//   compare_runner first-frame LABEL RUNS [damage] -- BASELINE... -- PROBE... [-- REFERENCE...]
//       start-up to the first drawn frame, and peak resident memory; the
//       programs take turns, after one warm-up start of each that is not
//       counted; a reference is reported beside the baseline, for reading.
//       With "damage" the frame is the first drawing that the X server
//       reports in a window of the program, else the end of the program's
//       first paint and flush
//   compare_runner ticks LABEL PAIRS -- FLOOR... -- PROBE...
//       CPU per tick of one run each; each pair of runs goes at the same time,
//       so that the machine's load falls on both alike
//   compare_runner idle LABEL MS RUNS -- BASELINE... -- PROBE...
//       wake-ups while idle; all starts run at the same time, since an idle
//       process does not disturb another
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/damage_watch.h"
#include "bench/probe_common.h"

namespace {

using Command = std::vector<std::string>;

struct Outcome {
  bool ok = false;
  std::string output;  // the child's standard output
  long maxRssKb = 0;   // the child's own peak, from wait4
};

std::vector<pid_t> livePids;

// A probe that hangs must not hang the whole table.
void onAlarm(int) {
  for (pid_t pid : livePids) kill(pid, SIGKILL);
}

struct Child {
  pid_t pid = -1;
  std::string outputPath;
};

Child Spawn(const Command& command) {
  char path[] = "/tmp/compare_runner.XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
    std::vector<char*> args;
    for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
  }
  close(fd);
  if (pid > 0) livePids.push_back(pid);
  return {pid, path};
}

Outcome Reap(const Child& child) {
  Outcome outcome;
  if (child.pid <= 0) return outcome;
  int status = 0;
  rusage usage{};
  const pid_t done = wait4(child.pid, &status, 0, &usage);
  std::erase(livePids, child.pid);
  std::ifstream in(child.outputPath);
  std::stringstream text;
  text << in.rdbuf();
  unlink(child.outputPath.c_str());
  outcome.output = text.str();
  outcome.maxRssKb = usage.ru_maxrss;
  outcome.ok = done == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!outcome.ok) std::fprintf(stderr, "compare_runner: %s ended badly (status %d)\n", child.outputPath.c_str(), status);
  return outcome;
}

// The text just after "key=" in the output, or nullptr when the key is not there.
const char* ValueText(const std::string& output, const std::string& key) {
  const std::size_t at = output.find(key + "=");
  return at == std::string::npos ? nullptr : output.c_str() + at + key.size() + 1;
}

// The number after "key=" in the output, or -1.
double ValueDouble(const std::string& output, const std::string& key) {
  const char* text = ValueText(output, key);
  return text ? std::atof(text) : -1;
}

// The whole number after "key=" in the output, or -1.
long long Value(const std::string& output, const std::string& key) {
  const char* text = ValueText(output, key);
  return text ? std::atoll(text) : -1;
}

// The phases of a start, in ms: to main(), to the toolkit being up, to the
// event loop (window made and shown), to the first frame.
constexpr int kPhases = 4;
constexpr const char* kPhaseNames[kPhases] = {"exec and loading", "toolkit", "window made and shown",
                                              "first paint"};

struct Sample {
  double startMs = -1;
  double rssMb = -1;
  double phaseMs[kPhases] = {};
};

Sample StartOnce(const Command& command, bench::DamageWatch* damage) {
  alarm(30);
  const std::int64_t t0 = bench::MonotonicNs();
  const Child child = Spawn(command);
  bench::DamageWatch::Frames frames;
  if (damage && child.pid > 0) frames = damage->WatchUntilExit(child.pid);
  const Outcome outcome = Reap(child);
  alarm(0);
  const long long painted = Value(outcome.output, "frame_ns");
  const long long frame = damage ? frames.firstNs : painted;
  if (damage)
    std::fprintf(stderr, "%s: first drawing %.2f ms, last %.2f ms, %d reports; the paint's own end %.2f ms\n",
                 command[0].c_str(), double(frames.firstNs - t0) / 1e6, double(frames.lastNs - t0) / 1e6,
                 frames.reports, double(painted - t0) / 1e6);
  if (!outcome.ok || frame < 0) return {};
  Sample sample{double(frame - t0) / 1e6, double(outcome.maxRssKb) / 1024.0};
  const long long marks[kPhases + 1] = {t0, Value(outcome.output, "main_ns"), Value(outcome.output, "toolkit_ns"),
                                        Value(outcome.output, "loop_ns"), frame};
  for (int i = 0; i < kPhases; ++i) sample.phaseMs[i] = double(marks[i + 1] - marks[i]) / 1e6;
  return sample;
}

// Where the time of a start goes, as medians of each phase.
void PrintPhases(const std::string& who, const std::vector<Sample>& samples) {
  std::printf("NOTE\t%s:", who.c_str());
  for (int i = 0; i < kPhases; ++i) {
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.phaseMs[i]);
    std::printf("%s %s %s ms", i ? "," : "", kPhaseNames[i], bench::Fixed(bench::Median(values), 1).c_str());
  }
  std::printf("\n");
}

bool Ratio(double figure, double baseline, double limit, std::string& text) {
  const double ratio = baseline > 0 ? figure / baseline : 0;
  text = bench::Fixed(ratio, 2);
  return baseline > 0 && figure >= 0 && ratio <= limit;
}

int FirstFrame(const std::string& label, int runs, bool useDamage, const std::vector<Command>& programs) {
  // programs: the baseline, the program, and optionally a reference window.
  bench::DamageWatch watch;
  bench::DamageWatch* damage = nullptr;
  if (useDamage) {
    std::string error;
    if (!watch.Open(error)) {
      std::fprintf(stderr, "compare_runner: %s\n", error.c_str());
      return 1;
    }
    damage = &watch;
  }
  for (const Command& command : programs) StartOnce(command, damage);
  std::vector<std::vector<Sample>> samples(programs.size());
  int failures = 0;
  for (int run = 0; run < runs; ++run)
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const Sample s = StartOnce(programs[p], damage);
      if (s.startMs < 0) ++failures;
      else samples[p].push_back(s);
    }
  const char* who[] = {"text window", "program", "bare window"};
  for (std::size_t p : {1, 0, 2})
    if (p < programs.size()) PrintPhases("start-up phases, " + label + ", " + who[p], samples[p]);

  auto median = [&](std::size_t p, bool memory) {
    std::vector<double> values;
    for (const Sample& s : samples[p]) values.push_back(memory ? s.rssMb : s.startMs);
    return values.empty() ? -1.0 : bench::Median(values);
  };
  const std::string count = " (median of " + std::to_string(runs) + ")";
  const std::string frameKind = useDamage ? "first drawn frame" : "first painted frame";
  const std::string startName = "Start-up to " + frameKind + ", " + label + count;
  const std::string memoryName = "Peak memory, " + label + count;
  constexpr double kStartAim = 1.00, kMemoryAim = 1.05;
  const std::string startAim = "<= " + bench::Fixed(kStartAim, 2) + " x text window";
  const std::string memoryAim = "<= " + bench::Fixed(kMemoryAim, 2) + " x text window";
  if (samples[0].empty() || samples[1].empty()) {
    bench::PrintRow(startName, "FAILED", "-", "-", startAim, false);
    bench::PrintRow(memoryName, "FAILED", "-", "-", memoryAim, false);
    return 1;
  }
  std::string ratio;
  bool met = Ratio(median(1, false), median(0, false), kStartAim, ratio);
  bench::PrintRow(startName, bench::Fixed(median(1, false), 1) + " ms",
                  bench::Fixed(median(0, false), 1) + " ms text window", ratio, startAim, met && failures == 0);
  met = Ratio(median(1, true), median(0, true), kMemoryAim, ratio);
  bench::PrintRow(memoryName, bench::Fixed(median(1, true), 1) + " MiB",
                  bench::Fixed(median(0, true), 1) + " MiB text window", ratio, memoryAim, met && failures == 0);
  if (programs.size() > 2 && !samples[2].empty()) {
    // The same program against a bare window: how much any window costs.
    Ratio(median(1, false), median(2, false), 0, ratio);
    bench::PrintRow("  same, against a bare window", bench::Fixed(median(1, false), 1) + " ms",
                    bench::Fixed(median(2, false), 1) + " ms bare", ratio, "(for reading)", std::string("-"));
    Ratio(median(1, true), median(2, true), 0, ratio);
    bench::PrintRow("  same, against a bare window", bench::Fixed(median(1, true), 1) + " MiB",
                    bench::Fixed(median(2, true), 1) + " MiB bare", ratio, "(for reading)", std::string("-"));
  }
  return failures ? 1 : 0;
}

// CPU per tick of a run each of the floor and the program, the two of each
// pair side by side.
int Ticks(const std::string& label, int pairs, const Command& floor, const Command& probe) {
  std::vector<double> floorTick, probeTick, probeShare;
  for (int pair = 0; pair < pairs; ++pair) {
    alarm(120);
    const Child f = Spawn(floor), p = Spawn(probe);
    const Outcome fo = Reap(f), po = Reap(p);
    alarm(0);
    auto perTick = [](const Outcome& o) {
      const double cpu = ValueDouble(o.output, "run_cpu_ms"), ticks = ValueDouble(o.output, "run_ticks");
      return o.ok && cpu >= 0 && ticks > 0 ? cpu / ticks : -1.0;
    };
    const double ft = perTick(fo), pt = perTick(po);
    std::fprintf(stderr, "ticks, %s: floor %.3f ms/tick, program %.3f ms/tick\n", label.c_str(), ft, pt);
    if (ft < 0 || pt < 0) continue;
    floorTick.push_back(ft);
    probeTick.push_back(pt);
    probeShare.push_back(ValueDouble(po.output, "run_cpu_ms") / ValueDouble(po.output, "run_wall_ms"));
  }
  const std::string count = " (median of " + std::to_string(pairs) + ")";
  const std::string name = "CPU per tick, " + label + count;
  constexpr double kAim = 1.00;
  const std::string aim = "<= " + bench::Fixed(kAim, 2) + " x Qt floor";
  if (probeTick.size() != std::size_t(pairs)) {
    bench::PrintRow(name, "FAILED", "-", "-", aim, false);
    return 1;
  }
  const double pt = bench::Median(probeTick), ft = bench::Median(floorTick);
  std::string ratio;
  const bool met = Ratio(pt, ft, kAim, ratio);
  bench::PrintRow(name, bench::Fixed(pt, 3) + " ms", bench::Fixed(ft, 3) + " ms Qt floor", ratio, aim, met);
  const double share = bench::Median(probeShare);
  bench::PrintRow("  same, CPU of the run against its wall time", bench::Fixed(share * 100.0, 2) + " %", "-", "-",
                  "< 2 % of one core", share < 0.02);
  return 0;
}

int Idle(const std::string& label, int ms, int runs, const Command& baseline, const Command& probe) {
  const std::string span = std::to_string(ms);
  Command base = baseline, prob = probe;
  base.insert(base.end(), {"--idle", span});
  prob.insert(prob.end(), {"--idle", span});
  std::vector<Child> children;
  for (int run = 0; run < runs; ++run) {
    children.push_back(Spawn(base));
    children.push_back(Spawn(prob));
  }
  alarm(30 + ms / 1000);
  std::vector<double> baseSwitches, baseTimers, probeSwitches, probeTimers;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Outcome outcome = Reap(children[i]);
    const long long switches = Value(outcome.output, "idle_switches");
    const long long timers = Value(outcome.output, "idle_timer_events");
    if (!outcome.ok || switches < 0) continue;
    (i % 2 ? probeSwitches : baseSwitches).push_back(double(switches));
    (i % 2 ? probeTimers : baseTimers).push_back(double(timers));
  }
  alarm(0);
  const std::string name = "Idle " + bench::Fixed(ms / 1000.0, 0) + " s, " + label;
  if (probeSwitches.empty() || baseSwitches.empty()) {
    bench::PrintRow(name + ": wake-ups", "FAILED", "-", "-", "<= baseline + 4", false);
    return 1;
  }
  // A wake-up once a second or more often adds at least one per second of the
  // span; fewer than that are one-off settling, not a period.
  const double slack = ms / 1000.0 - 1;
  const std::string count = " (median of " + std::to_string(runs) + ")";
  const double ps = bench::Median(probeSwitches), bs = bench::Median(baseSwitches);
  const double pt = bench::Median(probeTimers), bt = bench::Median(baseTimers);
  const std::string aim = "<= baseline + " + bench::Fixed(slack, 0) + " (none periodic)";
  bench::PrintRow(name + ": thread wake-ups" + count, bench::Fixed(ps, 0), bench::Fixed(bs, 0),
                  bs > 0 ? bench::Fixed(ps / bs, 2) : "-", aim, ps <= bs + slack);
  bench::PrintRow(name + ": timer events" + count, bench::Fixed(pt, 0), bench::Fixed(bt, 0),
                  bt > 0 ? bench::Fixed(pt / bt, 2) : "-", aim, pt <= bt + slack);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGALRM, onAlarm);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<Command> parts(1);
  for (const std::string& a : args) {
    if (a == "--") parts.emplace_back();
    else parts.back().push_back(a);
  }
  const Command& head = parts[0];
  const bool commands = parts.size() >= 3 && !parts[1].empty() && !parts[2].empty() &&
                        (parts.size() == 3 || (parts.size() == 4 && !parts[3].empty()));
  const bool damage = head.size() == 4 && head[3] == "damage";
  if (commands && (head.size() == 3 || damage) && head[0] == "first-frame")
    return FirstFrame(head[1], std::atoi(head[2].c_str()), damage, {parts.begin() + 1, parts.end()});
  if (commands && parts.size() == 3 && head.size() == 3 && head[0] == "ticks")
    return Ticks(head[1], std::atoi(head[2].c_str()), parts[1], parts[2]);
  if (commands && parts.size() == 3 && head.size() == 4 && head[0] == "idle")
    return Idle(head[1], std::atoi(head[2].c_str()), std::atoi(head[3].c_str()), parts[1], parts[2]);
  std::fprintf(stderr,
               "usage: compare_runner first-frame LABEL RUNS [damage] -- BASELINE... -- PROBE... [-- REFERENCE...]\n"
               "       compare_runner ticks LABEL PAIRS -- FLOOR... -- PROBE...\n"
               "       compare_runner idle LABEL MS RUNS -- BASELINE... -- PROBE...\n");
  return 2;
}
