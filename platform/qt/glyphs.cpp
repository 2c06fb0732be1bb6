// Qt draws a text once, without antialiasing; the glyph source makes the
// runs.
#include "platform/qt/toolkit.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "platform/glyph_source.h"
#include "platform/qt/desktop_fonts.h"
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

}  // namespace

TGlyphCoverage QtToolkit::RenderText(const TGlyphFont& key, const std::string& text) {
  const QFont font = qtFont(key);
  const QFontMetrics metrics(font);
  const QString qtext = QString::fromStdString(text);
  TGlyphCoverage out;
  out.width = metrics.horizontalAdvance(qtext);
  out.height = metrics.height();
  if (text.empty()) return out;

  // Room around the cells for glyphs that overhang them.
  out.margin = 2 * key.pixelSize;
  out.maskWidth = out.width + 2 * out.margin;
  out.maskHeight = out.height + 2 * out.margin;
  QImage mask(out.maskWidth, out.maskHeight, QImage::Format_RGB32);
  mask.fill(Qt::black);
  {
    QPainter painter(&mask);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(out.margin, out.margin + metrics.ascent()), qtext);
  }
  // Drawn without antialiasing, a pixel is the pen's or the background's.
  out.coverage.resize(static_cast<std::size_t>(out.maskWidth) * static_cast<std::size_t>(out.maskHeight));
  for (int y = 0; y < out.maskHeight; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
    for (int x = 0; x < out.maskWidth; ++x)
      out.coverage[static_cast<std::size_t>(y) * out.maskWidth + x] = (row[x] & 0x00FFFFFFu) ? 255 : 0;
  }
  return out;
}

}  // namespace platform
