// Starts the program's probe and its yardsticks as separate processes and
// prints the figures of the two side by side, as table rows.
//
//   compare_runner first-frame LABEL ROUNDS [damage] ANCHOR... -- PROGRAM... -- ANCHOR'S COMMAND... ...
//       start-up to the first drawn frame, and peak resident memory, against
//       each anchor: every round starts the program and an anchor one right
//       after the other (the order turning every round), after one warm-up
//       start of each that is not counted; the ratios of the pairs are pooled
//       into a median with a 95 % interval. With "damage" the frame is the
//       first drawing that the X server reports in a window of the program,
//       else the end of the program's first paint and flush
//   compare_runner ticks-x LABEL ROUNDS FLOOR... -- PROGRAM... -- FLOOR'S COMMAND... ...
//       under X: CPU per tick of the program and the X server together
//       (VELMORA_BENCH_XSERVER_PID names the server), each program's command
//       against its floor's, the runs one after another, the order turning
//       every round
//   compare_runner ticks LABEL PAIRS -- FLOOR... -- PROBE...
//       CPU per tick of one run each; each pair of runs goes at the same time,
//       so that the machine's load falls on both alike
//   compare_runner idle LABEL MS RUNS -- BASELINE... -- PROBE...
//       wake-ups while idle; all starts run at the same time, since an idle
//       process does not disturb another
//
// ANCHOR and FLOOR are NAME[:AIM[:MEMORY AIM]]: the ratio to it should be at
// most AIM; without an aim the row is there to be read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cmath>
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

// Ratios of pairs pooled: their median, and a 95 % interval for it that
// assumes nothing of their distribution (the k-th smallest and the k-th
// largest, k the largest with P(Binomial(n, 1/2) < k) <= 2.5 %).
struct Pooled {
  double median = -1, low = -1, high = -1;
  std::string Text() const {
    return bench::Fixed(median, 3) + " (95 % " + bench::Fixed(low, 3) + "-" + bench::Fixed(high, 3) + ")";
  }
};
Pooled Pool(std::vector<double> ratios) {
  Pooled pooled;
  if (ratios.empty()) return pooled;
  std::sort(ratios.begin(), ratios.end());
  const int n = int(ratios.size());
  double term = std::pow(0.5, n), below = 0;  // P(X = j), P(X < j)
  int k = 0;
  for (int j = 0; j <= n / 2; ++j) {
    if (below + term > 0.025) break;
    below += term;
    term = term * double(n - j) / double(j + 1);
    k = j + 1;
  }
  k = std::max(k, 1);  // too few pairs for 95 %: the whole range
  pooled.median = bench::Median(ratios);
  pooled.low = ratios[k - 1];
  pooled.high = ratios[n - k];
  return pooled;
}

// An anchor of the start-up: "NAME[:START_AIM[:MEMORY_AIM]]"; an anchor
// without aims is there to be read.
struct Anchor {
  std::string name;
  double startAim = -1, memoryAim = -1;
};
Anchor ParseAnchor(const std::string& spec) {
  Anchor anchor;
  const std::size_t colon = spec.find(':');
  anchor.name = spec.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string rest = spec.substr(colon + 1);
    anchor.startAim = std::atof(rest.c_str());
    const std::size_t second = rest.find(':');
    if (second != std::string::npos) anchor.memoryAim = std::atof(rest.c_str() + second + 1);
  }
  return anchor;
}

std::string AimText(double aim, const std::string& name) {
  return aim > 0 ? "<= " + bench::Fixed(aim, 2) + " x " + name : "(for reading)";
}

// Each round starts the program and each anchor as a pair, one right after
// the other, the order turning every round; the ratio of a pair is taken
// within the pair, where the machine's load is about the same for both.
int FirstFrame(const std::string& label, int rounds, bool useDamage, const std::vector<Anchor>& anchors,
               const std::vector<Command>& programs) {
  // programs: the program, then one command per anchor.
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
  const std::size_t n = anchors.size();
  std::vector<std::vector<Sample>> samples(n + 1);
  std::vector<std::vector<double>> startRatios(n), memoryRatios(n);
  int failures = 0;
  for (int round = 0; round < rounds; ++round)
    for (std::size_t a = 0; a < n; ++a) {
      const bool programFirst = (round + int(a)) % 2 == 0;
      Sample program, anchor;
      if (programFirst) program = StartOnce(programs[0], damage);
      anchor = StartOnce(programs[a + 1], damage);
      if (!programFirst) program = StartOnce(programs[0], damage);
      if (program.startMs < 0 || anchor.startMs < 0) {
        ++failures;
        continue;
      }
      samples[0].push_back(program);
      samples[a + 1].push_back(anchor);
      startRatios[a].push_back(program.startMs / anchor.startMs);
      memoryRatios[a].push_back(program.rssMb / anchor.rssMb);
    }
  PrintPhases("start-up phases, " + label + ", program", samples[0]);
  for (std::size_t a = 0; a < n; ++a) PrintPhases("start-up phases, " + label + ", " + anchors[a].name, samples[a + 1]);

  auto median = [&](std::size_t p, bool memory) {
    std::vector<double> values;
    for (const Sample& s : samples[p]) values.push_back(memory ? s.rssMb : s.startMs);
    return values.empty() ? -1.0 : bench::Median(values);
  };
  const std::string frameKind = useDamage ? "first drawn frame" : "first painted frame";
  // A start that the X server reports no drawing of now and then (one in
  // a hundred or so under load) leaves its pair out; more than one pair in
  // ten left out fails the rows.
  const bool tooMany = failures * 10 > rounds * int(n);
  if (failures) std::printf("NOTE\t%s: %d of %d pairs left out, a start without a frame\n", label.c_str(), failures, rounds * int(n));
  bool any = false;
  for (std::size_t a = 0; a < n; ++a) {
    const Anchor& anchor = anchors[a];
    const std::string count = " (" + std::to_string(startRatios[a].size()) + " pairs, alternated)";
    const bool judged = anchor.startAim > 0;
    const std::string startName = judged ? "Start-up to " + frameKind + ", " + label + ", against the " + anchor.name + count
                                         : "  same, against the " + anchor.name;
    const std::string memoryName = judged ? "Peak memory, " + label + ", against the " + anchor.name + count
                                          : "  same, peak memory, against the " + anchor.name;
    if (startRatios[a].empty()) {
      bench::PrintRow(startName, "FAILED", "-", "-", AimText(anchor.startAim, anchor.name), false);
      continue;
    }
    any = true;
    const Pooled start = Pool(startRatios[a]), memory = Pool(memoryRatios[a]);
    const std::string met = [&](double ratio, double aim) {
      return aim > 0 ? std::string(ratio <= aim && !tooMany ? "yes" : "no") : std::string("-");
    }(start.median, anchor.startAim);
    bench::PrintRow(startName, bench::Fixed(median(0, false), 1) + " ms",
                    bench::Fixed(median(a + 1, false), 1) + " ms " + anchor.name, start.Text(),
                    AimText(anchor.startAim, anchor.name), met);
    bench::PrintRow(memoryName, bench::Fixed(median(0, true), 1) + " MiB",
                      bench::Fixed(median(a + 1, true), 1) + " MiB " + anchor.name, memory.Text(),
                      AimText(anchor.memoryAim, anchor.name),
                      anchor.memoryAim > 0 ? std::string(memory.median <= anchor.memoryAim && !tooMany ? "yes" : "no")
                                           : std::string("-"));
  }
  return tooMany || !any ? 1 : 0;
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

// Under X, the CPU of a tick is the program's and the X server's together.
// One server serves every run, so the runs go one after another, the order
// turning every round; each program's run is paired with its floor's run of
// the same round. commands: a program and its floor, for each pair.
int TicksOnX(const std::string& label, int rounds, const std::vector<Anchor>& floors,
             const std::vector<Command>& commands) {
  struct Run {
    double own = -1, x = -1;  // ms per tick
  };
  auto once = [](const Command& command) {
    alarm(120);
    const Outcome o = Reap(Spawn(command));
    alarm(0);
    const double cpu = ValueDouble(o.output, "run_cpu_ms"), ticks = ValueDouble(o.output, "run_ticks");
    const double x = ValueDouble(o.output, "x_cpu_ms");
    if (!o.ok || cpu < 0 || ticks <= 0 || x < 0) return Run{};
    return Run{cpu / ticks, x / ticks};
  };
  const std::size_t n = floors.size();
  std::vector<std::vector<double>> ratios(n), ownRatios(n), programTotal(n), programOwn(n), programX(n),
      floorTotal(n), floorOwn(n);
  for (int round = 0; round < rounds; ++round) {
    std::vector<Run> runs(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const std::size_t c = round % 2 ? commands.size() - 1 - i : i;
      runs[c] = once(commands[c]);
    }
    for (std::size_t pair = 0; pair < n; ++pair) {
      const Run& p = runs[2 * pair];
      const Run& f = runs[2 * pair + 1];
      std::fprintf(stderr, "ticks, %s, %s: program %.3f + X %.3f ms/tick, floor %.3f + X %.3f ms/tick\n",
                   label.c_str(), floors[pair].name.c_str(), p.own, p.x, f.own, f.x);
      if (p.own < 0 || f.own < 0) continue;
      ratios[pair].push_back((p.own + p.x) / (f.own + f.x));
      ownRatios[pair].push_back(p.own / f.own);
      programTotal[pair].push_back(p.own + p.x);
      programOwn[pair].push_back(p.own);
      programX[pair].push_back(p.x);
      floorTotal[pair].push_back(f.own + f.x);
      floorOwn[pair].push_back(f.own);
    }
  }
  int status = 0;
  const std::string count = " (" + std::to_string(rounds) + " rounds, alternated)";
  for (std::size_t pair = 0; pair < n; ++pair) {
    const Anchor& floor = floors[pair];
    const std::string name = "CPU per tick, program + X server, " + label + ", against the " + floor.name + count;
    const std::string aim = AimText(floor.startAim, floor.name);
    if (ratios[pair].size() != std::size_t(rounds)) {
      bench::PrintRow(name, "FAILED", "-", "-", aim, false);
      status = 1;
      continue;
    }
    const Pooled total = Pool(ratios[pair]), own = Pool(ownRatios[pair]);
    bench::PrintRow(name,
                    bench::Fixed(bench::Median(programTotal[pair]), 3) + " ms (X " +
                        bench::Fixed(bench::Median(programX[pair]), 3) + ")",
                    bench::Fixed(bench::Median(floorTotal[pair]), 3) + " ms " + floor.name, total.Text(), aim,
                    floor.startAim > 0 ? std::string(total.median <= floor.startAim ? "yes" : "no") : std::string("-"));
    bench::PrintRow("  same, the processes' own CPU alone", bench::Fixed(bench::Median(programOwn[pair]), 3) + " ms",
                    bench::Fixed(bench::Median(floorOwn[pair]), 3) + " ms " + floor.name, own.Text(), "(for reading)",
                    std::string("-"));
  }
  return status;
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
  const std::vector<Command> commands(parts.begin() + 1, parts.end());
  const bool complete = std::all_of(commands.begin(), commands.end(), [](const Command& c) { return !c.empty(); });
  // The head's words after its fixed ones: the anchors or floors.
  auto anchorsFrom = [&](std::size_t first) {
    std::vector<Anchor> anchors;
    for (std::size_t i = first; i < head.size(); ++i) anchors.push_back(ParseAnchor(head[i]));
    return anchors;
  };
  if (complete && head.size() >= 3 && head[0] == "first-frame") {
    const bool damage = head.size() >= 4 && head[3] == "damage";
    const std::vector<Anchor> anchors = anchorsFrom(damage ? 4 : 3);
    if (!anchors.empty() && commands.size() == anchors.size() + 1)
      return FirstFrame(head[1], std::atoi(head[2].c_str()), damage, anchors, commands);
  }
  if (complete && head.size() >= 4 && head[0] == "ticks-x") {
    const std::vector<Anchor> floors = anchorsFrom(3);
    if (commands.size() == 2 * floors.size()) return TicksOnX(head[1], std::atoi(head[2].c_str()), floors, commands);
  }
  if (complete && commands.size() == 2 && head.size() == 3 && head[0] == "ticks")
    return Ticks(head[1], std::atoi(head[2].c_str()), commands[0], commands[1]);
  if (complete && commands.size() == 2 && head.size() == 4 && head[0] == "idle")
    return Idle(head[1], std::atoi(head[2].c_str()), std::atoi(head[3].c_str()), commands[0], commands[1]);
  std::fprintf(stderr,
               "usage: compare_runner first-frame LABEL ROUNDS [damage] ANCHOR... -- PROGRAM... -- ANCHOR'S... ...\n"
               "       compare_runner ticks-x LABEL ROUNDS FLOOR... -- PROGRAM... -- FLOOR'S... ...\n"
               "       compare_runner ticks LABEL PAIRS -- FLOOR... -- PROBE...\n"
               "       compare_runner idle LABEL MS RUNS -- BASELINE... -- PROBE...\n"
               "  ANCHOR, FLOOR: NAME[:AIM[:MEMORY AIM]], a ratio to it of at most AIM\n");
  return 2;
}
