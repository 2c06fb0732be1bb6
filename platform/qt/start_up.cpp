// The desktop binding's start-up guard: Qt's display errors as one line and
// an exit code.
#include "platform/start_up.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/application.h"

namespace platform {
namespace {

constexpr const char* kNoDisplay =
    "velmora: no display could be opened; set DISPLAY to the X display to use (for example DISPLAY=:0)";

bool namesX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

bool isDisplayFailure(const QString& message) {
  return message.contains(QLatin1String("could not connect to display")) ||
         message.contains(QLatin1String("Could not load the Qt platform plugin")) ||
         message.contains(QLatin1String("no Qt platform plugin could be initialized"));
}

// While the toolkit comes up, its messages are held back: when it cannot reach
// the display it says so in three lines and then ends the process with abort()
// and a core dump. The pupil's teacher gets one line that names the variable to
// set and an ordinary exit code instead; on success the held messages follow.
std::vector<std::pair<QtMsgType, QString>>& heldMessages() {
  static std::vector<std::pair<QtMsgType, QString>> messages;
  return messages;
}

QtMessageHandler previousHandler = nullptr;

void forward(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler) previousHandler(type, context, message);
  else std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    heldMessages().emplace_back(type, message);
    return;
  }
  if (isDisplayFailure(message)) {
    const QByteArray display = qgetenv("DISPLAY");
    if (namesX11() && !display.isEmpty())
      std::fprintf(stderr,
                   "velmora: no X server answers on the display \"%s\"; set DISPLAY to a running X display "
                   "(for example DISPLAY=:0)\n",
                   display.constData());
    else
      std::fprintf(stderr, "%s\n", kNoDisplay);
    std::fflush(stderr);
    std::_Exit(2);
  }
  for (const auto& [heldType, text] : heldMessages()) forward(heldType, context, text);
  forward(type, context, message);
}

class HeldStartUpMessages {
 public:
  HeldStartUpMessages() { previousHandler = qInstallMessageHandler(startUpMessageHandler); }
  ~HeldStartUpMessages() {
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const auto& [type, text] : heldMessages()) forward(type, context, text);
    heldMessages().clear();
  }
  HeldStartUpMessages(const HeldStartUpMessages&) = delete;
  HeldStartUpMessages& operator=(const HeldStartUpMessages&) = delete;
};

}  // namespace

const char* NoDisplayMessage() {
  if (namesX11() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return kNoDisplay;
  return "";
}

void InitializeWithoutToolkitAbort(TApplication& application, int& argc, char** argv) {
  HeldStartUpMessages held;
  application.Initialize(argc, argv);
}

}  // namespace platform
