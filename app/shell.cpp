#include "app/shell.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/application.h"
#include "platform/exceptions.h"
#include "ui/unit1.h"

namespace app {
namespace {

constexpr const char* kNoDisplay =
    "velmora: no display could be opened; set DISPLAY to the X display to use (for example DISPLAY=:0)";

bool namesX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform.isEmpty() || platform.startsWith("xcb");
}

// Qt ends the process with abort() and a core dump when it cannot connect to
// the display; a clear line and an ordinary exit code serve the user better.
void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const QByteArray text = message.toLocal8Bit();
  if (type == QtFatalMsg) {
    if (text.contains("could not connect to display") || text.contains("Could not load the Qt platform plugin") ||
        text.contains("no Qt platform plugin could be initialized")) {
      std::fprintf(stderr, "%s\n", kNoDisplay);
      std::fflush(stderr);
      std::_Exit(2);
    }
  }
  std::fprintf(stderr, "%s\n", text.constData());
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

const char* NoDisplayMessage() {
  if (namesX11() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return kNoDisplay;
  return "";
}

int RunProgram(int argc, char** argv, const ShellOptions& options) {
  if (*NoDisplayMessage()) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage());
    return 2;
  }
  qInstallMessageHandler(messageHandler);
  platform::TApplication& application = *platform::Application();
  int exitCode = 0;
  try {
    try {
      application.Initialize(argc, argv);
      application.SetTitle("Velmora");
      if (options.beforeCreate) options.beforeCreate();
      application.CreateForm(ui::Form1);
      if (options.runMessageLoop) application.Run();
    } catch (const platform::Exception&) {
      throw;
    } catch (...) {
      // A thrown object of another kind is reported as an error without text.
      throw platform::Exception("");
    }
  } catch (const platform::Exception& error) {
    application.ShowException(error);
    exitCode = 1;
  }
  qInstallMessageHandler(nullptr);
  return exitCode;
}

}  // namespace app
