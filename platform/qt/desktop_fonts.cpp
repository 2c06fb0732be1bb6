#include "platform/qt/desktop_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <tuple>

#include "platform/fonts.h"
#include "platform/qt/qt_bridge.h"

namespace platform {

namespace {

const QStringList kStandIns{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif")};

struct WindowFace {
  bool installed = false;  // the face itself, or a family that fontconfig gives for it
  QString family;          // what the window's texts are drawn with
};

// Every question to the font database about a face that is not installed
// runs a fontconfig substitution; the window's face is asked about once.
// Each stand-in in turn is looked for in the list of families first, which
// costs no substitution; only hasFamily knows a family under a name the list
// does not show (in a Japanese session the list holds "IPA Pゴシック", not
// "IPAPGothic"), so it is asked where the list does not have the name.
const WindowFace& windowFace() {
  static const WindowFace face = [] {
    const QString name = QString::fromUtf8(kWindowFace);
    if (QFontDatabase::hasFamily(name)) return WindowFace{true, name};
    const QStringList families = QFontDatabase::families();
    for (const QString& standIn : kStandIns)
      if (families.contains(standIn) || QFontDatabase::hasFamily(standIn)) return WindowFace{false, standIn};
    return WindowFace{false, name};
  }();
  return face;
}

}  // namespace

void InstallFontSubstitutions() {
  if (windowFace().installed) return;
  QFont::insertSubstitutions(QString::fromUtf8(kWindowFace), kStandIns);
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
  if (name.empty() || name == kWindowFace) return windowFace().family;
  return QString::fromStdString(name);
}

TPoint MeasureText(const TControlFont& font, const std::string& text) {
  // The colour does not change a text's size; the texts of a window are few
  // (a message line takes a handful in turn), and the cache is emptied
  // should they ever grow many.
  using Key = std::tuple<std::string, int, bool, std::string>;
  static std::map<Key, TPoint> measured;
  Key key{font.Name, font.Height, font.Bold, text};
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  if (measured.size() >= 256) measured.clear();
  const QFontMetrics metrics(ToQFont(font));
  const TPoint extent{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
  measured.emplace(std::move(key), extent);
  return extent;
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
