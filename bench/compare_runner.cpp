// Starts the program's probe and the baseline window as separate processes and
// prints the figures of the two side by side, as table rows.
//
//   compare_runner first-frame LABEL RUNS -- BASELINE... -- PROBE...
//       start-up to the first painted frame, and peak resident memory; the two
//       programs take turns, after one warm-up start of each that is not counted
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

// The number after "key=" in the output, or -1.
long long Value(const std::string& output, const std::string& key) {
  const std::size_t at = output.find(key + "=");
  if (at == std::string::npos) return -1;
  return std::atoll(output.c_str() + at + key.size() + 1);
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

Sample StartOnce(const Command& command) {
  alarm(30);
  const std::int64_t t0 = bench::MonotonicNs();
  const Outcome outcome = Reap(Spawn(command));
  alarm(0);
  const long long frame = Value(outcome.output, "frame_ns");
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

int FirstFrame(const std::string& label, int runs, const Command& baseline, const Command& probe) {
  StartOnce(baseline);
  StartOnce(probe);
  std::vector<double> baseStart, baseRss, probeStart, probeRss;
  std::vector<Sample> baseSamples, probeSamples;
  int failures = 0;
  for (int run = 0; run < runs; ++run) {
    for (bool isProbe : {false, true}) {
      const Sample s = StartOnce(isProbe ? probe : baseline);
      if (s.startMs < 0) {
        ++failures;
        continue;
      }
      (isProbe ? probeStart : baseStart).push_back(s.startMs);
      (isProbe ? probeRss : baseRss).push_back(s.rssMb);
      (isProbe ? probeSamples : baseSamples).push_back(s);
    }
  }
  PrintPhases("start-up phases, " + label + ", program", probeSamples);
  PrintPhases("start-up phases, " + label + ", baseline", baseSamples);
  const std::string count = " (median of " + std::to_string(runs) + ")";
  if (probeStart.empty() || baseStart.empty()) {
    bench::PrintRow("Start-up to first frame, " + label, "FAILED", "-", "-", "<= 1.30 x baseline", false);
    bench::PrintRow("Peak memory, " + label, "FAILED", "-", "-", "<= 1.25 x baseline", false);
    return 1;
  }
  std::string ratio;
  const double ps = bench::Median(probeStart), bs = bench::Median(baseStart);
  bool met = Ratio(ps, bs, 1.30, ratio);
  bench::PrintRow("Start-up to first frame, " + label + count, bench::Fixed(ps, 1) + " ms",
                  bench::Fixed(bs, 1) + " ms", ratio, "<= 1.30 x baseline", met && failures == 0);
  const double pr = bench::Median(probeRss), br = bench::Median(baseRss);
  met = Ratio(pr, br, 1.25, ratio);
  bench::PrintRow("Peak memory, " + label + count, bench::Fixed(pr, 1) + " MiB", bench::Fixed(br, 1) + " MiB", ratio,
                  "<= 1.25 x baseline", met && failures == 0);
  return failures ? 1 : 0;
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
  if (parts.size() == 3 && head.size() == 3 && head[0] == "first-frame" && !parts[1].empty() && !parts[2].empty())
    return FirstFrame(head[1], std::atoi(head[2].c_str()), parts[1], parts[2]);
  if (parts.size() == 3 && head.size() == 4 && head[0] == "idle" && !parts[1].empty() && !parts[2].empty())
    return Idle(head[1], std::atoi(head[2].c_str()), std::atoi(head[3].c_str()), parts[1], parts[2]);
  std::fprintf(stderr,
               "usage: compare_runner first-frame LABEL RUNS -- BASELINE... -- PROBE...\n"
               "       compare_runner idle LABEL MS RUNS -- BASELINE... -- PROBE...\n");
  return 2;
}
