// The desktop binding's start of the application: the QApplication's names
// and icon, the window's fonts, Qt's translations, the locale's changes.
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

void InitializeQt(TApplication& application, int&, char**) {
  const std::string& title = application.Title();
  QApplication::setApplicationName(ToQString(title.empty() ? std::string("velmora") : title));
  // The desktop entry has the same name; the session finds the icon by it.
  QGuiApplication::setDesktopFileName(QApplication::applicationName().toLower());
  if (!application.Version().empty()) QApplication::setApplicationVersion(ToQString(application.Version()));
  const QIcon icon = mainIcon();
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  InstallToolkitServices();
  InstallQtTranslations();
  qApp->installEventFilter(new LocaleWatcher(qApp));
}

void QtNamesChanged(const TApplication& application) {
  if (!QApplication::instance()) return;
  if (!application.Title().empty()) QApplication::setApplicationDisplayName(ToQString(application.Title()));
  if (!application.Version().empty()) QApplication::setApplicationVersion(ToQString(application.Version()));
}

}  // namespace platform
