#include "platform/qt/platform_choice.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace platform {
namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string environment(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// Every installed platform plugin by its key, read from the plugins' own
// metadata (nothing is loaded): Qt's key "wayland" is libqwayland-generic.so
// up to Qt 6.9 and libqwayland.so from 6.10 on.
const std::map<std::string, std::string>& installedPlugins() {
  static const std::map<std::string, std::string> plugins = [] {
    std::map<std::string, std::string> found;
    QStringList directories;
    if (const QString path = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !path.isEmpty()) directories << path;
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
      directories << path + QStringLiteral("/platforms");
    directories << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& directory : directories) {
      const QDir dir(directory);
      for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        const QString path = dir.filePath(file);
        const QJsonArray keys =
            QPluginLoader(path).metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
        for (const auto& key : keys) found.emplace(lower(key.toString().toStdString()), path.toStdString());
      }
    }
    return found;
  }();
  return plugins;
}

// The compositor's display as libwayland finds it: WAYLAND_DISPLAY (a name
// in XDG_RUNTIME_DIR, or an absolute path), "wayland-0" when unset.
struct WaylandDisplay {
  std::string name;
  std::string path;  // empty: no runtime directory to look in
};
WaylandDisplay waylandDisplay() {
  WaylandDisplay display{environment("WAYLAND_DISPLAY"), {}};
  if (display.name.empty()) display.name = "wayland-0";
  if (display.name[0] == '/') display.path = display.name;
  else if (const std::string runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty())
    display.path = runtime + "/" + display.name;
  return display;
}

// A connection to the compositor's socket, or -1. The kernel answers a
// connect for the compositor, so this cannot hang; a full backlog is tried
// again for a while.
int connectToCompositor(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    const int error = errno;
    close(fd);
    if (error != EAGAIN) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

bool displayNamed(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') ++arg;
    if (std::strcmp(arg, "-display") == 0 && argv[i + 1][0] != '\0') return true;
  }
  return !qEnvironmentVariableIsEmpty("DISPLAY");
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

PlatformKind KindOfPlatform(const std::string& name) {
  const std::string key = lower(name.substr(0, name.find(':')));
  if (key == "xcb") return PlatformKind::X11;
  if (key.rfind("wayland", 0) == 0) return PlatformKind::Wayland;
  return PlatformKind::Other;
}

PlatformList ReadPlatformList(int argc, char** argv) {
  PlatformList list;
  std::string spelling;
  // Qt reads every argument; the last -platform wins.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') ++arg;
    if (std::strcmp(arg, "-platform") == 0) {
      spelling = argv[i + 1];
      list.source = "-platform";
      list.argument = i + 1;
    }
  }
  if (list.source.empty() && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    spelling = environment("QT_QPA_PLATFORM");
    list.source = "QT_QPA_PLATFORM";
  }
  if (list.source.empty()) {
    spelling = "xcb";
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == "wayland")
      spelling = "wayland;xcb";
  }
  for (const QString& part : QString::fromStdString(spelling).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    PlatformCandidate candidate;
    candidate.spelling = part.trimmed().toStdString();
    candidate.name = lower(candidate.spelling.substr(0, candidate.spelling.find(':')));
    candidate.kind = KindOfPlatform(candidate.name);
    if (!candidate.name.empty()) list.candidates.push_back(candidate);
  }
  return list;
}

std::string InstalledPlatformPlugin(const std::string& name) {
  const auto& plugins = installedPlugins();
  const auto found = plugins.find(lower(name));
  return found == plugins.end() ? std::string() : found->second;
}

PlatformChoice ChoosePlatform(int argc, char** argv) {
  PlatformChoice choice;
  choice.list = ReadPlatformList(argc, argv);
  const WaylandDisplay wayland = waylandDisplay();
  choice.waylandName = wayland.name;
  bool waylandPluginMissing = false, noCompositor = false, noXDisplay = false, otherMissing = false;
  for (const PlatformCandidate& candidate : choice.list.candidates) {
    const bool installed = !InstalledPlatformPlugin(candidate.name).empty();
    switch (candidate.kind) {
      case PlatformKind::X11:
        if (!installed) {
          otherMissing = true;
          continue;
        }
        if (!displayNamed(argc, argv)) {
          noXDisplay = true;
          continue;
        }
        choice.anyX11 = true;
        break;
      case PlatformKind::Wayland:
        if (!installed) {
          waylandPluginMissing = true;
          continue;
        }
        // A parent that hands over a connection of its own (WAYLAND_SOCKET)
        // has made sure of the compositor itself.
        if (qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") && choice.waylandSocket < 0) {
          choice.waylandSocket = connectToCompositor(wayland.path);
          if (choice.waylandSocket < 0) {
            noCompositor = true;
            continue;
          }
        }
        break;
      case PlatformKind::Other:
        if (!installed) {
          otherMissing = true;
          continue;
        }
        break;
    }
    choice.usable.push_back(candidate);
  }
  // The connection is for Qt only where Qt tries Wayland first.
  if (choice.waylandSocket >= 0 && (choice.usable.empty() || choice.usable.front().kind != PlatformKind::Wayland)) {
    close(choice.waylandSocket);
    choice.waylandSocket = -1;
  }
  if (!choice.usable.empty()) return choice;

  const std::string where =
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? std::string() : " (WAYLAND_DISPLAY=" + quoted(wayland.name) + ")";
  if (waylandPluginMissing)
    choice.refusal = "velmora: this Wayland session" + where +
                     " has no X display, and Qt's Wayland platform plugin is not installed: install the package "
                     "qt6-wayland (sudo apt install qt6-wayland), or set DISPLAY to an X display (for example DISPLAY=:0)";
  else if (noCompositor)
    choice.refusal = "velmora: no Wayland compositor answers on the display " + quoted(wayland.name) +
                     (wayland.path.empty() ? std::string(" (XDG_RUNTIME_DIR is not set)") : std::string()) +
                     "; set WAYLAND_DISPLAY to a running compositor's display, or DISPLAY to an X display "
                     "(for example DISPLAY=:0)";
  else if (noXDisplay && !otherMissing)
    choice.refusal =
        "velmora: no display could be opened; set DISPLAY to the X display to use (for example DISPLAY=:0)";
  // Otherwise a plugin that is not installed: Qt says which are, and the
  // start-up guard makes that one line.
  if (choice.refusal.empty()) choice.usable = choice.list.candidates;
  return choice;
}

void ApplyPlatformChoice(const PlatformChoice& choice, char** argv) {
  std::string usable, given;
  for (const PlatformCandidate& candidate : choice.usable) usable += (usable.empty() ? "" : ";") + candidate.spelling;
  for (const PlatformCandidate& candidate : choice.list.candidates)
    given += (given.empty() ? "" : ";") + candidate.spelling;
  if (usable != given) {
    if (choice.list.source == "-platform") {
      // Qt reads the argument once the application is made; the text lives
      // as long as the process.
      static std::string argument;
      argument = usable;
      argv[choice.list.argument] = argument.data();
    } else {
      qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(usable));
    }
  }
  if (choice.waylandSocket >= 0)
    qputenv("WAYLAND_SOCKET", QByteArray::number(choice.waylandSocket));
}

}  // namespace platform
