#include "platform/start_up.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/peer.h"

namespace platform {

bool EnoughMemoryToStart() {
  // A toolkit that fails in ways that it does not report when its address
  // space runs short as it starts says how much it needs; reserving the
  // range commits no memory.
  const std::size_t headroom = Toolkit().StartHeadroom();
  if (headroom == 0) return true;
  void* range = mmap(nullptr, headroom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) return false;
  munmap(range, headroom);
  return true;
}

namespace {
// The limit on the address space in bytes, or 0 where none is set.
rlim_t addressSpaceLimit() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 0;
}
}  // namespace

bool AddressSpaceLimited() { return addressSpaceLimit() != 0; }

bool EnoughFileDescriptorsToStart() {
  const int needed = Toolkit().StartFileDescriptors();
  std::vector<int> probes;
  bool enough = true;
  while (static_cast<int>(probes.size()) < needed) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      // Only a full table says anything about the limit.
      enough = errno != EMFILE && errno != ENFILE;
      break;
    }
    probes.push_back(fd);
  }
  for (const int fd : probes) close(fd);
  return enough;
}

std::string TooFewFileDescriptorsMessage() {
  std::string line = "velmora: too few file descriptors to start";
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    line += "; the process may have only " + std::to_string(limit.rlim_cur) +
            " open files (ulimit -n): raise the limit or unset it";
  return line;
}

std::string OutOfMemoryMessage() {
  std::string line = "velmora: not enough memory to start";
  if (const rlim_t limit = addressSpaceLimit())
    line += "; the address space is limited to " + std::to_string(limit / 1024) +
            " KiB (ulimit -v): raise the limit or unset it";
  return line;
}

}  // namespace platform
