#pragma once
// What the probes and the runner share: clocks, the process's own counters
// from /proc, medians, and the one line format of a table row.
//
// A row is printed as "ROW<TAB>name<TAB>figure<TAB>baseline<TAB>ratio<TAB>aim<TAB>met";
// run_all.sh gathers these lines from every program and prints them as the table.

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC is shared by every process of the machine, so a time taken
// by the runner before fork() and one taken by the child can be subtracted.
inline std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// A "Name:   123 kB" field of a /proc status file, or -1.
inline long StatusField(const std::string& path, const std::string& field) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':')
      return std::stol(line.substr(field.size() + 1));
  return -1;
}

inline long PeakResidentKb() { return StatusField("/proc/self/status", "VmHWM"); }

// Context switches of every thread of the process: each one that a sleeping
// thread makes when it wakes up and goes back to sleep counts as voluntary.
struct Switches {
  long voluntary = 0;
  long involuntary = 0;
};
inline Switches ThreadSwitches() {
  Switches total;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string status = std::string("/proc/self/task/") + entry->d_name + "/status";
      total.voluntary += std::max(0L, StatusField(status, "voluntary_ctxt_switches"));
      total.involuntary += std::max(0L, StatusField(status, "nonvoluntary_ctxt_switches"));
    }
    closedir(dir);
  }
  return total;
}

// User and system time of every thread of the process, in seconds.
inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU time that every thread of a process has had so far, in ns, as the
// scheduler counts it (nanoseconds, where the clock ticks of /proc/PID/stat
// are 10 ms), or -1 when the process is not there.
inline long long ProcessCpuNs(long pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  long long total = -1;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
      long long ns = 0;
      if (in >> ns) total = std::max(total, 0LL) + ns;
    }
    closedir(dir);
  }
  return total;
}

// The X server's CPU so far, in ns, when the runner names its process in
// VELMORA_BENCH_XSERVER_PID; else -1. A tick's cost on X is the client's and
// the server's together: what the one saves by sending more, the other pays.
inline long long XServerCpuNs() {
  const char* pid = std::getenv("VELMORA_BENCH_XSERVER_PID");
  return pid && *pid ? ProcessCpuNs(std::atol(pid)) : -1;
}

// Called once at the first frame: "valgrind --tool=callgrind
// --dump-before=velmora_bench_first_frame" dumps the counts up to here.
extern "C" [[gnu::noinline]] inline void velmora_bench_first_frame() { asm volatile("" ::: "memory"); }

// The median of the values (the mean of the middle two for an even count).
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

inline std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// met is "yes", "no", or "-" for a row that is there to be read, not judged.
inline void PrintRow(const std::string& name, const std::string& figure, const std::string& baseline,
                     const std::string& ratio, const std::string& aim, const std::string& met) {
  std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%s\n", name.c_str(), figure.c_str(), baseline.c_str(), ratio.c_str(),
              aim.c_str(), met.c_str());
  std::fflush(stdout);
}
inline void PrintRow(const std::string& name, const std::string& figure, const std::string& baseline,
                     const std::string& ratio, const std::string& aim, bool met) {
  PrintRow(name, figure, baseline, ratio, aim, std::string(met ? "yes" : "no"));
}

}  // namespace bench
