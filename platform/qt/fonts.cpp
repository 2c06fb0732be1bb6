#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "platform/fonts.h"

namespace platform {

namespace {
const QStringList kStandIns{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif")};
}  // namespace

void InstallFontSubstitutions() {
  const QString face = QString::fromUtf8(kWindowFace);
  if (QFontDatabase::hasFamily(face)) return;
  QFont::insertSubstitutions(face, kStandIns);
}

void InstallWindowFont() {
  // Every widget starts with the application's font and takes the window's
  // own a moment later; with the window's as the application's, no other
  // face is ever looked up and loaded. Menus and boxes show it too.
  QGuiApplication::setFont(ToQFont(TControlFont{}));
}

QString FontFamily(const std::string& name) {
  // Asking Qt for a face that is not installed costs a failed lookup and a
  // sort of the fallbacks for every font made; the window's face is resolved
  // to the installed family once instead. The result is the same family.
  // hasFamily, not a search of families(): in a Japanese session the list
  // holds the localised names ("IPA Pゴシック"), and only hasFamily knows
  // "IPAPGothic" as the same family.
  static const QString windowFamily = [] {
    const QString face = QString::fromUtf8(kWindowFace);
    if (QFontDatabase::hasFamily(face)) return face;
    for (const QString& standIn : kStandIns)
      if (QFontDatabase::hasFamily(standIn)) return standIn;
    return face;
  }();
  if (name.empty() || name == kWindowFace) return windowFamily;
  return QString::fromStdString(name);
}

QFont ToQFont(const TControlFont& font) {
  QFont f(FontFamily(font.Name));
  // A negative height counts the character without its internal leading,
  // which is what a pixel size means to Qt.
  f.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
  f.setBold(font.Bold);
  return f;
}

}  // namespace platform
