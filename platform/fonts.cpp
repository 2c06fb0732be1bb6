/*
 * Registers substitute families for the window's face, in order of preference, when the font
 * database lacks it.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace platform {

void InstallFontSubstitutions() {
  const QString face = QString::fromUtf8(kWindowFace);
  // Querying the font database needs an existing QGuiApplication, so call this after constructing
  // one.
  if (QFontDatabase::families().contains(face)) return;
  QFont::insertSubstitutions(face, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif")});
}

}  // namespace platform
