// Qt's own texts (the edit fields' menu, the error box's button) in the
// user's language, from the translations that Qt installs
// (qt6-translations-l10n on Debian).
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "platform/qt/qt_bridge.h"
#include "platform/qt/translations.h"

namespace platform {

bool InstallQtTranslations(const std::string& localeName) {
  if (!QCoreApplication::instance()) return false;
  const QLocale locale = localeName.empty() ? QLocale::system() : QLocale(ToQString(localeName));
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  installed = translator.release();
  return QCoreApplication::installTranslator(installed);
}

}  // namespace platform
