#pragma once
// Which Qt platform the program starts on, read once: every guard of the
// start (no display, the X server's refusal, too few colours, a display or
// compositor lost while running) asks this reading, never a spelling of its
// own.
//
// Qt takes the platform from a -platform argument, else QT_QPA_PLATFORM,
// else its default: Wayland first where the session is Wayland
// (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland), then X. Each is a list
// of names separated by ';' that Qt tries in order; a name may carry options
// after ':' ("xcb:foo=bar"), and names are compared without regard to case.

#include <string>
#include <vector>

namespace platform {

enum class PlatformKind { X11, Wayland, Other };

struct PlatformCandidate {
  std::string spelling;  // as given, options included
  std::string name;      // the plugin's key: lower case, no options
  PlatformKind kind = PlatformKind::Other;
};

// The list as Qt would read it from the arguments and the environment.
struct PlatformList {
  std::vector<PlatformCandidate> candidates;
  std::string source;  // "-platform", "QT_QPA_PLATFORM", or empty for Qt's default
  int argument = -1;   // where -platform's value stands in argv
};
PlatformList ReadPlatformList(int argc, char** argv);
PlatformKind KindOfPlatform(const std::string& name);

// What the start makes of the list before Qt sees it: the candidates that
// cannot start here (no plugin installed, no display named, no compositor
// answering) are left out of a list that has others, so that Qt neither
// tries them nor says so on stderr; when none is left, the one line that
// says why (and what to install).
struct PlatformChoice {
  PlatformList list;
  std::vector<PlatformCandidate> usable;
  std::string refusal;  // non-empty: nothing can start
  bool anyX11 = false;  // an X platform is among the usable ones
  int waylandSocket = -1;    // connected to the compositor, for Qt to take
  std::string waylandName;   // the compositor's display, for the lines
};
PlatformChoice ChoosePlatform(int argc, char** argv);

// Hands the usable list to Qt (through the variable or the argument that
// named it, or QT_QPA_PLATFORM for Qt's default) where it differs from what
// Qt would read, and the compositor's connection where Wayland comes first.
void ApplyPlatformChoice(const PlatformChoice& choice, char** argv);

// The file of the installed plugin with this key, or empty.
std::string InstalledPlatformPlugin(const std::string& name);

}  // namespace platform
