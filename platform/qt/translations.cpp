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
  // A translation names the direction of its language's writing, and Qt
  // would lay every window out after it. The lesson is a fixed
  // left-to-right window in every language (the slider runs from 0 at the
  // left to 200 at the right, under the scale), and Qt keeps a direction
  // set explicitly through every later change of language.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  installed = translator.release();
  return QCoreApplication::installTranslator(installed);
}

}  // namespace platform
