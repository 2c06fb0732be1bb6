#include "platform/start_up.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/peer.h"

namespace platform {

std::string NoDisplayMessage(int argc, char** argv) { return Toolkit().NoDisplayMessage(argc, argv); }

std::string InitializeWithoutToolkitAbort(TApplication& application, int& argc, char** argv) {
  return Toolkit().InitializeGuarded(application, argc, argv);
}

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
#if defined(__EMSCRIPTEN__)
  return true;
#else
  // What Qt opens as it starts and runs the lesson: the X connection, the
  // session and accessibility buses, the event loops' wake-up descriptors,
  // a font file being read. With fewer left than this, GLib ends the process
  // with a trap when it cannot make its wake-up pipe; the count was measured
  // with some room to spare (ten suffice with no buses). On Wayland (whose
  // connection is open by now) Qt's event thread takes two more, and with
  // one too few a font file cannot be read: the window shows a text in
  // another face, without a word.
  constexpr int kNeeded = 14;
  std::vector<int> probes;
  bool enough = true;
  while (static_cast<int>(probes.size()) < kNeeded) {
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
#endif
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
