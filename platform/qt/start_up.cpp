// The desktop binding's start-up guard: every way in which Qt fails to come
// up on a display becomes one line that names the cause, and exit code 2.
#include "platform/start_up.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QLibraryInfo>
#include <QScreen>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/qt/bus_probe.h"
#include "platform/qt/platform_choice.h"
#include "platform/qt/toolkit.h"

namespace platform {
namespace {

// Below this depth Qt's X11 binding has no image format to paint in: the
// window stays black.
constexpr int kLeastDepth = 15;

// A setting as the user gave it: Qt lets an argument (-display, -platform,
// also spelt with two dashes) win over the environment variable.
struct Named {
  std::string value;
  std::string source;  // "-display", "DISPLAY", ... or empty when unset
};

Named named(int argc, char** argv, const char* option, const char* variable) {
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') ++arg;
    if (std::strcmp(arg, option) == 0) return {argv[i + 1], option};
  }
  const QByteArray value = qgetenv(variable);
  if (value.isEmpty()) return {};
  return {value.toStdString(), variable};
}

// Text that was held back, written to stderr as it came.
void writeToStderr(const std::string& text) {
  if (!text.empty()) (void)!write(STDERR_FILENO, text.data(), text.size());
}

// What reaches stderr behind Qt's back while it starts: libxcb writes the X
// server's reason for refusing a connection straight to the descriptor. A
// pipe stands in for it (non-blocking: past 64 KiB, more text is dropped
// rather than the start held up); on success the text goes on to stderr.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_KEEP_STDERR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_KEEP_STDERR 1
#endif

class StderrCapture {
 public:
  StderrCapture() {
#ifdef VELMORA_KEEP_STDERR
    // A sanitizer's report ends the process at once: in the pipe it would be
    // lost, so a sanitized build leaves stderr as it is.
    return;
#endif
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
      close(fds[0]);
      if (saved_ >= 0) close(saved_);
      saved_ = -1;
    } else {
      reader_ = fds[0];
    }
    close(fds[1]);
  }
  ~StderrCapture() {
    writeToStderr(Release());
  }  // on the way out of a start-up that threw
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts stderr back and returns what was written to it meanwhile.
  std::string Release() {
    if (saved_ < 0) return {};
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(reader_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(reader_);
    reader_ = -1;
    return text;
  }

 private:
  int saved_ = -1;
  int reader_ = -1;
};

// The first line of a text, without the line end and the NUL byte that
// libxcb writes after it.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\0' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The text between a marker and the next stop, from the first message that has the marker.
std::string between(const QStringList& messages, const QString& marker, const QString& stop) {
  for (const QString& message : messages) {
    const qsizetype at = message.indexOf(marker);
    if (at < 0) continue;
    const qsizetype from = at + marker.size();
    const qsizetype to = message.indexOf(stop, from);
    return message.mid(from, to < 0 ? -1 : to - from).toStdString();
  }
  return {};
}

bool anyContains(const QStringList& messages, const char* text) {
  for (const QString& message : messages)
    if (message.contains(QLatin1String(text))) return true;
  return false;
}

// The plugin's file: the installed one with that key, or where Qt's own
// naming would put it.
QString pluginPath(const std::string& plugin) {
  if (const std::string installed = InstalledPlatformPlugin(plugin); !installed.empty())
    return QString::fromStdString(installed);
  return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libq") +
         QString::fromStdString(plugin) + QStringLiteral(".so");
}

// Why dlopen refuses the platform plugin, in the loader's words.
std::string loaderError(const std::string& plugin) {
  if (void* handle = dlopen(pluginPath(plugin).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)) {
    dlclose(handle);
    return {};
  }
  const char* error = dlerror();
  return error ? error : "";
}

// Whether the loader failed for want of memory.
bool isOutOfMemory(const std::string& loaderError) {
  return loaderError.find("failed to map segment") != std::string::npos ||
         loaderError.find("Cannot allocate memory") != std::string::npos;
}

void forward(QtMessageHandler handler, QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (handler) handler(type, context, message);
  else std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

struct StartUp {
  Named display;
  Named platform;
  StderrCapture* capture = nullptr;
  QtMessageHandler previousHandler = nullptr;
  std::vector<std::pair<QtMsgType, QString>> held;

  // Hands the messages held back so far to Qt's own handler, in order.
  void forwardHeld(const QMessageLogContext& context) {
    for (const auto& [type, text] : held) forward(previousHandler, type, context, text);
    held.clear();
  }
};
StartUp* current = nullptr;

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// The line for a fatal message of Qt's start-up, or empty for one that is
// not about the display or the platform plugin.
std::string causeOf(const QString& fatal) {
  QStringList messages{fatal};
  for (const auto& [type, text] : current->held) messages << text;
  const Named& display = current->display;
  const Named& platform = current->platform;
  const std::string plugin = platform.value;

  // Qt also says it cannot find a plugin that is there when it cannot read
  // the plugin's file (no memory left to map it): only a missing file makes
  // the name unknown.
  const std::string notFound = between(messages, QStringLiteral("Could not find the Qt platform plugin \""), "\"");
  if (!notFound.empty() && !QFileInfo::exists(pluginPath(notFound))) {
    const std::string installed = between(messages, QStringLiteral("Available platform plugins are: "), ".");
    return "velmora: there is no Qt platform plugin " + inQuotes(notFound) + " (named by " +
           (platform.source.empty() ? std::string("Qt's default") : platform.source) +
           "); the installed ones are: " + (installed.empty() ? std::string("none") : installed) +
           " (xcb draws on the X display)";
  }
  if (anyContains(messages, "could not connect to display")) {
    const std::string reason = firstLine(current->capture->Release());
    const std::string where = "the display " + inQuotes(display.value);
    if (!reason.empty())
      return "velmora: the X server on " + where + " refused the connection (" + reason +
             "); start the program in that display's session, or set XAUTHORITY to its authority file";
    if (display.source == "-display")
      return "velmora: no X server answers on " + where +
             " given by -display; name a running X display (for example -display :0)";
    return "velmora: no X server answers on " + where +
           "; set DISPLAY to a running X display (for example DISPLAY=:0)";
  }
  if (!notFound.empty() || anyContains(messages, "Could not load the Qt platform plugin")) {
    const std::string error = loaderError(notFound.empty() ? plugin : notFound);
    if (isOutOfMemory(error) || (error.empty() && AddressSpaceLimited())) return OutOfMemoryMessage();
    return "velmora: the Qt platform plugin " + inQuotes(plugin) + " is installed but cannot be loaded" +
           (error.empty() ? std::string() : ": " + error);
  }
  if (anyContains(messages, "no Qt platform plugin could be initialized"))
    return "velmora: the Qt platform plugin " + inQuotes(plugin) + " could not start";
  return {};
}

// Qt says why it cannot start in a few lines and then ends the process with
// abort() and a core dump. The pupil's teacher gets one line that names the
// cause and an ordinary exit code instead.
void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    current->held.emplace_back(type, message);
    return;
  }
  const std::string line = causeOf(message);
  if (!line.empty()) {
    current->capture->Release();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(2);
  }
  // Not a failure of the display: everything goes out as Qt wrote it.
  writeToStderr(current->capture->Release());
  current->forwardHeld(context);
  forward(current->previousHandler, type, context, message);
}

// ---- the display lost while the program runs --------------------------------
// When the X server ends or closes the program's connection (a thin client
// switched off, a remote session dropped, xkill), Qt's X plugin warns and
// calls exit(1); when the Wayland compositor ends or closes it, Qt's Wayland
// plugin warns and calls _exit(1). The teacher gets one line that names the
// cause and exit code 3 instead; nothing else runs, as the window cannot be
// reached any more.
constexpr int kDisplayLostExit = 3;
PlatformKind lostKind = PlatformKind::Other;
std::string lostDisplay;  // the display's name, for the line
int compositorSocket = -1;  // the connection that Qt's Wayland plugin took from the start
QtMessageHandler runningHandler = nullptr;

// libxcb's own verdict on the program's connection, asked of the library
// that the X plugin loaded (the program does not link libxcb itself).
bool xConnectionBroken() {
  if (!qGuiApp) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return false;
  static void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return false;
  using HasError = int (*)(xcb_connection_t*);
  static const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  return hasError && hasError(x11->connection()) != 0;
}

// The socket's own verdict: the compositor has hung up its end.
bool compositorConnectionBroken() {
  if (!qGuiApp || compositorSocket < 0) return false;
  pollfd socket{compositorSocket, 0, 0};
  return poll(&socket, 1, 0) == 1 && (socket.revents & (POLLHUP | POLLERR)) != 0;
}

bool displayConnectionBroken() {
  return lostKind == PlatformKind::X11 ? xConnectionBroken() : compositorConnectionBroken();
}

[[noreturn]] void endForLostDisplay() {
  // Qt's event thread and the GUI thread may both find the connection
  // broken: the first one says so and ends the process, the other waits
  // for that end.
  static std::atomic_flag ending = ATOMIC_FLAG_INIT;
  if (ending.test_and_set())
    for (;;) pause();
  if (lostKind == PlatformKind::X11)
    writeToStderr("velmora: the connection to the X display " + inQuotes(lostDisplay) +
                  " was lost (the X server ended or closed the connection); the program has ended\n");
  else
    writeToStderr("velmora: the connection to the Wayland display " + inQuotes(lostDisplay) +
                  " was lost (the compositor ended or closed the connection); the program has ended\n");
  _exit(kDisplayLostExit);
}

// Qt's warning before its exit is the first sign; the exit handler catches
// an exit(1) whose warning was switched off (QT_LOGGING_RULES).
void runningMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg && displayConnectionBroken()) endForLostDisplay();
  forward(runningHandler, type, context, message);
}
void atExitWhileRunning() {
  if (displayConnectionBroken()) endForLostDisplay();
}

void watchForLostDisplay(PlatformKind kind, const std::string& display, int socket) {
  if (kind == PlatformKind::Other || (kind == PlatformKind::Wayland && socket < 0)) return;
  lostKind = kind;
  lostDisplay = display;
  compositorSocket = socket;
  runningHandler = qInstallMessageHandler(runningMessageHandler);
  static const bool registered = std::atexit(atExitWhileRunning) == 0;
  (void)registered;
}

// The choice that the check for a display made, for the start that follows.
std::optional<PlatformChoice>& pendingChoice() {
  static std::optional<PlatformChoice> choice;
  return choice;
}

}  // namespace

// Qt maps its plugins, the fonts and the X server's image segments as it
// starts, and every thread reserves its stack. With less address space left
// than this, it fails in ways that it does not report (threads that never
// start, a crash while it paints) instead of failing where the start-up can
// say so.
std::size_t QtToolkit::StartHeadroom() const { return std::size_t{64} << 20; }

// What Qt opens as it starts and runs the lesson: the X connection, the
// session and accessibility buses, the event loops' wake-up descriptors, a
// font file being read. With fewer left than this, GLib ends the process
// with a trap when it cannot make its wake-up pipe; the count was measured
// with some room to spare (ten suffice with no buses).
int QtToolkit::StartFileDescriptors() const { return 12; }

std::string QtToolkit::NoDisplayMessage(int argc, char** argv) {
  pendingChoice() = ChoosePlatform(argc, argv);
  return pendingChoice()->refusal;
}

std::string QtToolkit::InitializeGuarded(TApplication& application, int& argc, char** argv) {
  const PlatformChoice choice = pendingChoice() ? *pendingChoice() : ChoosePlatform(argc, argv);
  pendingChoice().reset();
  if (!choice.refusal.empty()) return choice.refusal;
  ApplyPlatformChoice(choice, argv);
  StartUp startUp;
  startUp.display = named(argc, argv, "-display", "DISPLAY");
  startUp.platform = {choice.usable.empty() ? std::string() : choice.usable.front().name, choice.list.source};
  // The picture changes a ball-sized box ten times a second. Through a shared
  // memory segment, every flush of it waits for the X server to say it has
  // read the segment (a round trip); sent over the connection instead, those
  // few kilobytes cost less than the wait, in the program and in the server.
  // Qt reads the variable when it connects, so it is set before; a user who
  // set it either way keeps that.
  if (choice.anyX11 && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Qt's accessibility bridge connects to the session's buses without a time
  // limit once the first control gets its name: a bus that takes the
  // connection and never answers would hold the program before its window
  // shows. Where one does not answer in a few seconds the program runs
  // without accessibility, and says so.
  const BusVerdict buses = ProbeAccessibilityBuses(std::chrono::milliseconds(3000));
  if (buses.silent) KeepAccessibilityBridgeOff(buses.sessionSilent);
  std::string written;
  {
    StderrCapture capture;
    startUp.capture = &capture;
    current = &startUp;
    startUp.previousHandler = qInstallMessageHandler(startUpMessageHandler);
    // Qt's handler and stderr come back also when the start-up throws.
    struct Restore {
      StartUp& startUp;
      ~Restore() {
        qInstallMessageHandler(startUp.previousHandler);
        current = nullptr;
      }
    } restore{startUp};
    application.Initialize(argc, argv);
    written = capture.Release();
  }

  // What Qt started on, whichever spelling or list chose it.
  const PlatformKind kind = KindOfPlatform(QGuiApplication::platformName().toStdString());
  // A refusal is the one line; what Qt and its libraries said on the way is
  // left out.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (kind == PlatformKind::X11 && screen && screen->depth() < kLeastDepth) {
    const int depth = screen->depth();
    return "velmora: the display " + inQuotes(startUp.display.value) + " shows only " +
           std::to_string(1L << depth) + " colours (" + std::to_string(depth) +
           "-bit); the window needs 15-bit colour or more: start the X server with a depth of 16 or 24";
  }
  writeToStderr(written);
  startUp.forwardHeld(QMessageLogContext());
  if (!buses.line.empty()) writeToStderr(buses.line + "\n");
  if (kind == PlatformKind::X11) watchForLostDisplay(kind, startUp.display.value, -1);
  else watchForLostDisplay(kind, choice.waylandName, choice.waylandSocket);
  return {};
}

}  // namespace platform
