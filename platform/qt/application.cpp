// The desktop binding of the application object: the QApplication, its
// names and icon, and its event loop.
#include "platform/application.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "platform/format_settings.h"
#include "platform/qt/qt_bridge.h"
#include "platform/qt/toolkit.h"
#include "platform/qt/translations.h"
#include "platform/resources.h"

namespace platform {
namespace {

// The QApplication that Initialize made, if the program had none. Only
// Shutdown destroys it, never an exit handler: a library that calls exit()
// while the event loop runs (Qt's X plugin does when the display goes away)
// would have it destroyed under the running loop.
QApplication*& ownedQt() {
  static QApplication* app = nullptr;
  return app;
}

// Re-reads the decimal separator whenever the system announces a change of
// its locale settings.
class LocaleWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange && watched == qApp) ReadDecimalSeparatorFromSystem();
    return false;
  }
};

// Every image of the group, so that each place (title bar, task bar, menus)
// picks the size that suits it. The build stores each MAINICON_<size> as
// size x size raw RGBA pixels, so nothing is decoded here.
QIcon mainIcon() {
  QIcon icon;
  const std::string prefix = "MAINICON_";
  for (const std::string& name : ResourceNames(prefix)) {
    const std::optional<std::string_view> bytes = FindResource(name);
    const int size = std::atoi(name.c_str() + prefix.size());
    if (!bytes || size <= 0 || bytes->size() != static_cast<std::size_t>(size) * size * 4) continue;
    const QImage image(reinterpret_cast<const uchar*>(bytes->data()), size, size, size * 4, QImage::Format_RGBA8888);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) ownedQt() = new QApplication(argc, argv);
  QApplication::setApplicationName(ToQString(title_.empty() ? std::string("velmora") : title_));
  // The desktop entry has the same name; the session finds the icon by it.
  QGuiApplication::setDesktopFileName(QApplication::applicationName().toLower());
  if (!version_.empty()) QApplication::setApplicationVersion(ToQString(version_));
  const QIcon icon = mainIcon();
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  InstallToolkitServices();
  InstallQtTranslations();
  ReadDecimalSeparatorFromSystem();
  qApp->installEventFilter(new LocaleWatcher(qApp));
}

void TApplication::peerNamesChanged() {
  if (!QApplication::instance()) return;
  if (!title_.empty()) QApplication::setApplicationDisplayName(ToQString(title_));
  if (!version_.empty()) QApplication::setApplicationVersion(ToQString(version_));
}

void TApplication::peerRun() { QApplication::exec(); }

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::peerShutdown() {
  delete ownedQt();
  ownedQt() = nullptr;
}

}  // namespace platform
