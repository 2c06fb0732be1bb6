// The desktop binding's start and end of the application: the QApplication
// that it makes where the program has none, its names and icon, the
// toolkit's services (InstallToolkitServices: every filter and service of
// the whole application is installed there), Qt's translations, the
// message loop.
#include "platform/application.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <cstdlib>

#include "platform/format_settings.h"
#include "platform/glyph_source.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/colors.h"
#include "platform/qt/desktop_fonts.h"
#include "platform/qt/focus_ring.h"
#include "platform/qt/keyboard_menu.h"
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

void followLocaleChanges() {
  static QPointer<LocaleWatcher> watcher;  // gone with the application object
  if (watcher) return;
  watcher = new LocaleWatcher(qApp);
  qApp->installEventFilter(watcher);
}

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

// The QApplication that Initialize made, if the program had none. Only
// Shutdown destroys it, never an exit handler: a library that calls exit()
// while the event loop runs (Qt's X plugin does when the display goes away)
// would have it destroyed under the running loop.
QApplication*& ownedQt() {
  static QApplication* app = nullptr;
  return app;
}

}  // namespace

void InstallToolkitServices() {
  InstallFontSubstitutions();
  InstallWindowFont();
  InstallSystemColors();
  SetGlyphSource([](const TGlyphFont& font, const std::string& text) { return Toolkit().RenderText(font, text); });
  // The widgets' services for the whole application, each installed once:
  // a program of a QGuiApplication only (a tool that draws the picture) has
  // no widgets to serve.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  InstallAccessibility();
  // Shown to the eye as it is told to assistive technology.
  ShowFocusRing();
  OpenMenusFromKeyboard();
  followLocaleChanges();
}

void QtToolkit::Initialize(TApplication& application, int& argc, char** argv) {
  if (!QApplication::instance()) ownedQt() = new QApplication(argc, argv);
  const std::string& title = application.Title();
  QApplication::setApplicationName(ToQString(title.empty() ? std::string("velmora") : title));
  // The desktop entry has the same name; the session finds the icon by it.
  QGuiApplication::setDesktopFileName(QApplication::applicationName().toLower());
  if (!application.Version().empty()) QApplication::setApplicationVersion(ToQString(application.Version()));
  const QIcon icon = mainIcon();
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  InstallToolkitServices();
  InstallQtTranslations();
}

void QtToolkit::NamesChanged(const TApplication& application) {
  if (!QApplication::instance()) return;
  if (!application.Title().empty()) QApplication::setApplicationDisplayName(ToQString(application.Title()));
  if (!application.Version().empty()) QApplication::setApplicationVersion(ToQString(application.Version()));
}

void QtToolkit::Run() { QApplication::exec(); }

void QtToolkit::Terminate() { QApplication::quit(); }

void QtToolkit::Shutdown() {
  delete ownedQt();
  ownedQt() = nullptr;
}

}  // namespace platform
