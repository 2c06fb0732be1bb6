// The web binding's start-up: a page always has its display.
#include "platform/start_up.h"

#include "platform/application.h"

namespace platform {

std::string NoDisplayMessage(int, char**) { return ""; }

std::string InitializeWithoutToolkitAbort(TApplication& application, int& argc, char** argv) {
  application.Initialize(argc, argv);
  return "";
}

}  // namespace platform
