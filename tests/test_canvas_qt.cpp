// The canvas on the desktop binding: its pixels as Qt images see them, the
// system colours of the application palette, and text glyphs as Qt draws them.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <string>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "tests/support/pictures.h"

namespace {

using namespace platform;
using namespace velmora_test;

// As the image widget shows it: the indices with their palette, or the words.
QImage wrapped(const TBitmap& bmp) {
  if (!bmp.Indexed())
    return QImage(reinterpret_cast<const uchar*>(bmp.Words()), bmp.Width(), bmp.Height(), bmp.Stride() * 4,
                  QImage::Format_RGB32);
  QImage image(bmp.Indices(), bmp.Width(), bmp.Height(), bmp.Stride(), QImage::Format_Indexed8);
  image.setColorTable(QList<QRgb>(bmp.Palette().begin(), bmp.Palette().end()));
  return image;
}

TEST(Bitmap, AQImageOverTheSamePixelsSeesTheSameColoursWithoutACopy) {
  for (const int colours : {2, 300}) {  // indexed, and turned to words
    TBitmap bmp(5, 70);
    for (int i = 1; i < colours; ++i) bmp.SetPixel(i % 5, i / 5, RGB(i % 256, i / 256, 7));
    bmp.SetPixel(2, 1, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(bmp.Indexed(), colours <= 256);
    const QImage image = wrapped(bmp);
    EXPECT_EQ(image.pixel(2, 1), qRgb(0x12, 0x34, 0x56)) << colours;
    EXPECT_EQ(image.pixel(4, 69), qRgb(255, 255, 255)) << colours;
    EXPECT_EQ(image.pixel(1, 0), qRgb(1, 0, 7)) << colours;
  }
}

TEST(Bitmap, SystemColoursTakeTheApplicationPalette) {
  const QPalette palette = QGuiApplication::palette();
  EXPECT_EQ(TBitmap::ToWord(clWindow), palette.color(QPalette::Active, QPalette::Base).rgb());
  EXPECT_EQ(TBitmap::ToWord(clWindowText), palette.color(QPalette::Active, QPalette::Text).rgb());
  EXPECT_EQ(TBitmap::ToWord(clBtnFace), palette.color(QPalette::Active, QPalette::Button).rgb());
  EXPECT_EQ(TBitmap::ToWord(clAqua), 0xFF00FFFFu);
  EXPECT_EQ(TBitmap::ToWord(clNavy), 0xFF000080u);
}

// ---- TextOut ---------------------------------------------------------------

TEST(TextOut, FillsTheCellsInTheBrushColourAndPaintsGlyphsInTheFontColour) {
  const int x = 3, y = 2;
  Canvas c(40, 22);
  c.canvas.Brush.Color = clAqua;
  c.canvas.Font.Color = clNavy;
  c.canvas.Font.Size = 10;
  c.canvas.TextOut(x, y, "50");
  const int cw = c.canvas.TextWidth("50"), ch = c.canvas.TextHeight("50");
  ASSERT_GE(ch, 13);
  ASSERT_GT(cw, 6);
  ASSERT_LE(x + cw, 40);
  int navy = 0;
  for (int py = 0; py < c.bitmap.Height(); ++py) {
    for (int px = 0; px < c.bitmap.Width(); ++px) {
      const TColor p = c.bitmap.Pixel(px, py);
      const bool inCell = px >= x && px < x + cw && py >= y && py < y + ch;
      if (!inCell) {
        ASSERT_EQ(p, clWhite) << px << "," << py;
      } else {
        // No antialiasing: every pixel is either background or glyph.
        ASSERT_TRUE(p == clAqua || p == clNavy) << px << "," << py;
        navy += p == clNavy;
      }
    }
  }
  EXPECT_GT(navy, 10);
  // The cell's corners are background.
  EXPECT_EQ(c.bitmap.Pixel(x, y), clAqua);
  EXPECT_EQ(c.bitmap.Pixel(x + cw - 1, y + ch - 1), clAqua);
}

TEST(TextOut, GlyphsMatchQtsOwnDrawingAtTheBaselineBelowTheCellTop) {
  // The same text drawn straight onto an image by Qt, in the window's face
  // at 13 px without antialiasing, its baseline at y + ascent.
  QFont font(QString::fromUtf8(kWindowFace));
  font.setPixelSize(13);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  for (const char* text : {"50", "100", "150"}) {
    for (TColor ink : {clNavy, clRed}) {
      SCOPED_TRACE(text);
      const int x = 4, y = 3;
      Canvas c(40, 22);
      c.canvas.Brush.Color = clAqua;
      c.canvas.Font.Color = ink;
      c.canvas.Font.Size = 10;
      c.canvas.TextOut(x, y, text);

      QImage expected(40, 22, QImage::Format_RGB32);
      expected.fill(Qt::white);
      QPainter painter(&expected);
      const QString qtext = QString::fromUtf8(text);
      painter.fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()), QColor(0, 255, 255));
      painter.setFont(font);
      painter.setPen(QColor::fromRgb(TBitmap::ToWord(ink)));
      painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
      painter.end();
      for (int py = 0; py < 22; ++py)
        for (int px = 0; px < 40; ++px)
          ASSERT_EQ(TBitmap::ToWord(c.bitmap.Pixel(px, py)), expected.pixel(px, py)) << px << "," << py;
    }
  }
}

TEST(TextOut, WiderTextsHaveWiderCellsAndTheFontSizeScalesThem) {
  TBitmap bmp(1, 1);
  TCanvas canvas(bmp);
  canvas.Font.Size = 10;
  const int h10 = canvas.TextHeight("1");
  EXPECT_LT(canvas.TextWidth("50"), canvas.TextWidth("100"));
  EXPECT_EQ(canvas.TextWidth(""), 0);
  canvas.Font.Size = 20;
  EXPECT_GT(canvas.TextHeight("1"), h10 + 10);
}

TEST(TextOut, QtGlyphsAreClippedAtTheBitmapsEdges) {
  // The same text at a negative position shows the matching part of it.
  TBitmap big(40, 30), small(12, 10);
  TCanvas bigCanvas(big), smallCanvas(small);
  for (TCanvas* canvas : {&bigCanvas, &smallCanvas}) {
    canvas->Brush.Color = clAqua;
    canvas->Font.Color = clNavy;
    canvas->Font.Size = 10;
  }
  bigCanvas.TextOut(10, 10, "150");
  smallCanvas.TextOut(-6, -5, "150");
  EXPECT_EQ(Picture(small), Picture(Window(big, 16, 15, 12, 10)));
  EXPECT_NE(Picture(small).find('n'), std::string::npos);
}

}  // namespace
