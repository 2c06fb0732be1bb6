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

namespace {
// The limit on the address space in bytes, or 0 where none is set.
rlim_t addressSpaceLimit() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 0;
}
}  // namespace

bool AddressSpaceLimited() { return addressSpaceLimit() != 0; }

std::string OutOfMemoryMessage() {
  std::string line = "velmora: not enough memory to start";
  if (const rlim_t limit = addressSpaceLimit())
    line += "; the address space is limited to " + std::to_string(limit / 1024) +
            " KiB (ulimit -v): raise the limit or unset it";
  return line;
}

}  // namespace platform
