// A screen with two device pixels to the pixel: the window keeps its layout
// in pixels, and the picture is shown crisp, each of its pixels a solid
// 2 x 2 block of one of its own colours. CMake runs this program on each
// way such a screen reaches Qt: a 4K screen that the desktop sets to 192 dpi
// (200 %, as X11 says it), QT_SCALE_FACTOR=2 on a 96-dpi screen, and, where
// the offscreen platform still takes it (Qt before 6.8), a screen whose own
// device pixel ratio is 2 (as Wayland's scale 2).
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QWidget>

#include "platform/qt/handle.h"
#include "tests/support/form_fixture.h"

namespace {

using velmora_test::FormTest;

using ScaledScreen = FormTest;

TEST_F(ScaledScreen, ThePictureIsShownCrispAtTwiceTheSize) {
  showAndActivate();
  form().TrackBar1->SetPosition(40);
  QWidget* image = platform::WidgetOf(form().Image1);
  ASSERT_EQ(image->devicePixelRatioF(), 2.0) << "this program runs on a screen of device pixel ratio 2";
  EXPECT_EQ(image->size(), QSize(841, 337));
  const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(2 * 841, 2 * 337));

  const platform::TBitmap& bitmap = picture();
  int blurred = 0;
  int wrong = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const QRgb want = bitmap.WordAt(x, y);
      const QRgb block[] = {shown.pixel(2 * x, 2 * y), shown.pixel(2 * x + 1, 2 * y), shown.pixel(2 * x, 2 * y + 1),
                            shown.pixel(2 * x + 1, 2 * y + 1)};
      for (QRgb p : block) {
        if (p != block[0]) ++blurred;
        if ((p | 0xFF000000u) != want) ++wrong;
      }
    }
  EXPECT_EQ(blurred, 0) << "device pixels of one picture pixel differ";
  EXPECT_EQ(wrong, 0) << "device pixels differ from the picture's";
}

}  // namespace
