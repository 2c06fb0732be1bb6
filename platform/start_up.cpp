#include "platform/start_up.h"

#include <sys/mman.h>
#include <sys/resource.h>

namespace platform {

bool EnoughMemoryToStart() {
#if defined(__EMSCRIPTEN__)
  // A page's memory is the browser's, and grows on demand; there a mapping
  // is an allocation that is cleared, 64 MiB of work for nothing.
  return true;
#else
  // Qt maps its plugins, the fonts and the X server's image segments as it
  // starts, and every thread reserves its stack. With less address space
  // left than this, it fails in ways that it does not report (threads that
  // never start, a crash while it paints) instead of failing where the
  // start-up can say so. Reserving the range commits no memory.
  constexpr size_t kHeadroom = size_t{64} << 20;
  void* range = mmap(nullptr, kHeadroom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) return false;
  munmap(range, kHeadroom);
  return true;
#endif
}

std::string OutOfMemoryMessage() {
  std::string line = "velmora: not enough memory to start";
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    line += "; the address space is limited to " + std::to_string(limit.rlim_cur / 1024) +
            " KiB (ulimit -v): raise the limit or unset it";
  return line;
}

}  // namespace platform
