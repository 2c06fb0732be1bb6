#include "platform/qt/desktop_fonts.h"

#include <QByteArray>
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
#include "platform/qt/toolkit.h"
#include "platform/resources.h"

namespace platform {

namespace {

// The window's face under its other name (a face has its names in
// several languages, and the font list shows the one of the session's).
const QString kWindowFaceLatin = QStringLiteral("MS PGothic");

struct WindowFace {
  bool installed = false;  // the face itself, not a stand-in that fontconfig offers for it
  QString family;          // what the window's texts are drawn with
};

// Adds an embedded face to the application's fonts (none where the program
// holds no such face). Qt reads the bytes where they lie.
void addCarriedFace(const char* resource) {
  if (const auto bytes = FindResource(resource))
    QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

// The face counts as installed only under its own names, looked for in the
// list of families, which runs no fontconfig substitution: fontconfig's
// aliases offer a stand-in for it on most machines (VL PGothic, Noto Sans
// CJK JP), whose metrics run the window's captions out of their boxes.
//
// Everywhere else the window is drawn with the carried face, the same
// outlines, hinting and metrics as IPAPGothic, so that its pixels are the
// same with any fonts of the machine. The face has no bold of its own, and
// Qt's stand-in bold thickens a glyph by a 24th of the font's size before
// the painter scales it to the screen (and not at all from 64 pixels up):
// on a scaled screen (a device pixel ratio other than 1) the bold texts
// come out nearly regular. There the carried bold face is added, whose
// outlines are thickened as Qt's stand-in bold does at 1x, so that bold
// keeps its weight at every scale; at 1x Qt's own stand-in draws the bold
// texts, pixel for pixel as before. The ratio is the one at the start.
const WindowFace& windowFace() {
  static const WindowFace face = [] {
    // Added before the list of families is first read, the carried face
    // joins the list as it is made.
    addCarriedFace("VELMORA_GOTHIC");
    if (!qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0)) addCarriedFace("VELMORA_GOTHIC_BOLD");
    const QStringList families = QFontDatabase::families();
    for (const QString& name : {QString::fromUtf8(kWindowFace), kWindowFaceLatin})
      if (families.contains(name, Qt::CaseInsensitive)) return WindowFace{true, name};
    return WindowFace{false, QString::fromUtf8(kCarriedFace)};
  }();
  return face;
}

}  // namespace

void InstallFontSubstitutions() {
  // Text that asks for the window's face by name (a menu, a box) gets the
  // same family.
  if (!windowFace().installed)
    QFont::insertSubstitution(QString::fromUtf8(kWindowFace), windowFace().family);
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
  // to the family that draws it once instead.
  if (name.empty() || name == kWindowFace) return windowFace().family;
  return QString::fromStdString(name);
}

// A text is shaped once per font: a label measures its caption as the
// layout gives it its font and as its parent's font reaches it, with the
// same result.
TPoint QtToolkit::TextExtent(const TControlFont& font, const std::string& text) {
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
