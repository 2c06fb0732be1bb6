// The entry of the page: the desktop's steps in the same guard. The page's
// event loop runs the program once the entry has returned; when the start
// failed, the program ends once its error box is closed.
#include "app/shell.h"
#include "platform/application.h"

int main() {
  char name[] = "velmora";
  char* argv[] = {name, nullptr};
  if (app::RunProgram(1, argv) != 0) platform::Application()->Terminate();
  return 0;
}
