#pragma once
// The window's face for the yardstick windows, or the stand-in that the
// program resolves it to where it is missing.

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace bench {

inline QString WindowFamily() {
  const QString face = QString::fromUtf8("ＭＳ Ｐゴシック");
  const QStringList installed = QFontDatabase::families();
  if (installed.contains(face)) return face;
  for (const char* standIn : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "Sans Serif"})
    if (installed.contains(QString::fromLatin1(standIn))) return QString::fromLatin1(standIn);
  return face;
}

}  // namespace bench
