// Qt renders each text once into a mask of pixel runs.
#include "platform/qt/glyphs.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

QFont qtFont(const TGlyphFont& key) {
  QFont font(FontFamily(key.name));
  font.setPixelSize(key.pixelSize);
  font.setBold(key.bold);
  // Glyph pixels are exactly the font colour: no grey edges, no subpixels.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

TGlyphMask render(const TGlyphFont& key, const std::string& text) {
  const QFont font = qtFont(key);
  const QFontMetrics metrics(font);
  const QString qtext = QString::fromStdString(text);
  TGlyphMask out{metrics.horizontalAdvance(qtext), metrics.height(), {}};
  if (text.empty()) return out;

  // Room around the cells for glyphs that overhang them.
  const int margin = 2 * key.pixelSize;
  QImage mask(out.width + 2 * margin, out.height + 2 * margin, QImage::Format_RGB32);
  mask.fill(Qt::black);
  {
    QPainter painter(&mask);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(margin, margin + metrics.ascent()), qtext);
  }
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width();) {
      if ((row[x] & 0x00FFFFFFu) == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.width() && (row[x] & 0x00FFFFFFu) != 0) ++x;
      out.runs.push_back({y - margin, start - margin, x - start});
    }
  }
  return out;
}

}  // namespace

void InstallGlyphSource() { SetGlyphSource(render); }

}  // namespace platform
