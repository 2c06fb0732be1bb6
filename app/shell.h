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
// 2 when the program cannot start on this display or machine at all (no
// display, refused, unknown platform plugin, too few colours, no memory,
// too few file descriptors), after one line on stderr that names the cause.
// (A display lost while the program runs ends the process with exit code 3,
// after its own line; see TToolkit::InitializeGuarded in platform/peer.h.)
int RunProgram(int argc, char** argv, const ShellOptions& options = {});

}  // namespace app
