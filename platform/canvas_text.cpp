// TextOut: the one primitive that Qt rasterises, on a QImage that wraps the
// bitmap's own pixels.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <optional>

#include "platform/canvas.h"
#include "platform/fonts.h"

namespace platform {
namespace {

// The last font asked for, with its metrics: building a QFont and resolving
// its face costs more than drawing a short label, and the scene draws three
// labels per redraw in the same font. Only the GUI thread draws.
struct ResolvedFont {
  std::string name;
  int pixelSize = 0;
  bool bold = false;
  QFont font;
  std::optional<QFontMetrics> metrics;
};

const ResolvedFont& resolve(const TFont& spec) {
  static ResolvedFont cache;
  const std::string name = spec.Name.empty() ? std::string(kWindowFace) : spec.Name;
  const int pixelSize = std::max(1, spec.PixelHeight());
  if (cache.metrics && cache.name == name && cache.pixelSize == pixelSize && cache.bold == spec.Bold)
    return cache;
  QFont font(QString::fromStdString(name));
  font.setPixelSize(pixelSize);
  font.setBold(spec.Bold);
  // Glyph pixels are exactly the font colour: no grey edges, no subpixels.
  font.setStyleStrategy(QFont::NoAntialias);
  cache.name = name;
  cache.pixelSize = pixelSize;
  cache.bold = spec.Bold;
  cache.font = font;
  cache.metrics.emplace(font);
  return cache;
}

}  // namespace

int TCanvas::TextWidth(const std::string& text) const {
  return resolve(Font).metrics->horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string&) const { return resolve(Font).metrics->height(); }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TBitmap& bmp = *bitmap_;
  const ResolvedFont& rf = resolve(Font);
  const QString qtext = QString::fromStdString(text);
  const int width = rf.metrics->horizontalAdvance(qtext);
  const int height = rf.metrics->height();
  // The solid brush paints the character cells first, then the glyphs go on
  // top with their cell's top at y, i.e. the baseline at y + ascent.
  fillClipped(TRect{x, y, x + width, y + height}, TBitmap::ToWord(Brush.Color));
  if (!bmp.Empty() && !text.empty()) {
    QImage image(reinterpret_cast<uchar*>(bmp.Bits()), bmp.Width(), bmp.Height(), bmp.BytesPerLine(),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(rf.font);
    painter.setPen(QColor::fromRgb(TBitmap::ToWord(Font.Color)));
    painter.drawText(QPoint(x, y + rf.metrics->ascent()), qtext);
  }
  changed();
}

}  // namespace platform
