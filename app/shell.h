#pragma once
// The program's entry: bring up the application, create the main window, run
// until it closes, and report what went wrong on the way.

#include <functional>

namespace app {

struct ShellOptions {
  bool runMessageLoop = true;          // false: return once the window exists
  std::function<void()> beforeCreate;  // runs inside the guard, before the form
};

// 0 after a normal close; 1 when start-up failed (after its error box);
// 2 when no display could be opened.
int RunProgram(int argc, char** argv, const ShellOptions& options = {});

// The one line printed when no display can be opened, or empty when the
// environment names one (a last check happens when Qt connects).
const char* NoDisplayMessage();

}  // namespace app
