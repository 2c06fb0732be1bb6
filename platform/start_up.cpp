#include "platform/start_up.h"

#include <sys/resource.h>

namespace platform {

std::string OutOfMemoryMessage() {
  std::string line = "velmora: not enough memory to start";
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    line += "; the address space is limited to " + std::to_string(limit.rlim_cur / 1024) +
            " KiB (ulimit -v): raise the limit or unset it";
  return line;
}

}  // namespace platform
