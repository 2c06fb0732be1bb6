// The web binding's start-up: a page always has its display.
#include "platform/start_up.h"

#include "platform/application.h"

namespace platform {

const char* NoDisplayMessage() { return ""; }

void InitializeWithoutToolkitAbort(TApplication& application, int& argc, char** argv) {
  application.Initialize(argc, argv);
}

}  // namespace platform
