// The face that the program carries: every text of the window is in it, and
// it draws the pixels of the installed face it was made from.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/error_box.h"
#include "platform/fonts.h"
#include "platform/label.h"
#include "platform/popup_menu.h"
#include "platform/qt/desktop_fonts.h"
#include "platform/resources.h"
#include "platform/timer.h"
#include "tests/support/form_fixture.h"
#include "ui/messages.h"

namespace {

using namespace platform;

QByteArray carried(const char* name) {
  const auto bytes = FindResource(name);
  return bytes ? QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())) : QByteArray();
}

void collect(const TComponent& owner, std::vector<std::string>& texts) {
  for (const TComponent* c : owner.Components()) {
    if (const auto* label = dynamic_cast<const TLabel*>(c)) texts.push_back(label->Caption());
    if (const auto* button = dynamic_cast<const TButton*>(c)) texts.push_back(button->Caption());
    if (const auto* item = dynamic_cast<const TMenuItem*>(c)) texts.push_back(item->Caption());
    if (const auto* edit = dynamic_cast<const TEdit*>(c)) texts.push_back(edit->Text());
    collect(*c, texts);
  }
}

class WindowFace : public velmora_test::FormTest {};

TEST_F(WindowFace, HoldsEveryCharacterThatTheWindowShows) {
  const QRawFont face(carried("VELMORA_GOTHIC"), 16);
  ASSERT_TRUE(face.isValid());
  std::vector<std::string> texts{ui::kPlacingMessage, ui::kReadyMessage, ui::kGoMessage, ui::kFinishedMessage,
                                 kLowLevelErrorCaption, kNoTimerMessage, "TFORM1 リソースが見つかりません",
                                 "0123456789.,-"};
  collect(form(), texts);
  // Qt's own texts in a Japanese session: the field's menu and the box's button.
  QTranslator japanese;
  ASSERT_TRUE(japanese.load(QLocale(QStringLiteral("ja_JP")), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  QCoreApplication::installTranslator(&japanese);
  QLineEdit field(QStringLiteral("12"));
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  for (const QAction* action : menu->actions()) texts.push_back(action->text().section('\t', 0, 0).toStdString());
  QCoreApplication::removeTranslator(&japanese);
  EXPECT_GT(menu->actions().size(), 5);

  for (const std::string& text : texts)
    for (const char32_t c : QString::fromStdString(text).toUcs4())
      EXPECT_TRUE(face.supportsCharacter(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " of \"" << text
                                             << "\"";
}

TEST_F(WindowFace, DrawsEveryCharacterAsTheInstalledIPAPGothicDoesAtEveryWindowSize) {
  if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic"))) GTEST_SKIP() << "IPAPGothic is not installed";
  const QRawFont face(carried("VELMORA_GOTHIC"), 16);
  QString all;
  for (char32_t c = 0x20; c < 0x10000; ++c)
    if (face.supportsCharacter(c)) all += QString::fromUcs4(&c, 1);
  ASSERT_GT(all.size(), 200);
  // The texts as the widgets draw them (antialiased, hinted as the desktop
  // says), and as the picture's labels are drawn (without antialiasing).
  const auto draw = [&](const QString& family, int pixels, bool bold, bool antialiased) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    if (!antialiased) font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    QImage image(40 * pixels, (all.size() / 32 + 2) * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::red);
    for (qsizetype at = 0, line = 1; at < all.size(); at += 32, ++line)
      painter.drawText(QPoint(2, line * metrics.height()), all.mid(at, 32));
    return image;
  };
  for (const int pixels : {12, 13, 16})
    for (const bool bold : {false, true})
      for (const bool antialiased : {true, false}) {
        SCOPED_TRACE(testing::Message() << pixels << " px" << (bold ? " bold" : "")
                                        << (antialiased ? "" : " without antialiasing"));
        EXPECT_TRUE(draw(QString::fromUtf8(kCarriedFace), pixels, bold, antialiased) ==
                    draw(QStringLiteral("IPAPGothic"), pixels, bold, antialiased));
      }
}

TEST_F(WindowFace, IsTheWindowsFaceAndItsBoldIsQtsOwnAtOneToOne) {
  // At 1x the stand-in bold of Qt draws the bold texts, as it did with the
  // installed face: the carried bold is for scaled screens only.
  EXPECT_EQ(QFontDatabase::styles(QString::fromUtf8(kCarriedFace)), QStringList{QStringLiteral("Regular")});
  EXPECT_EQ(FontFamily(""), QString::fromUtf8(kCarriedFace));
  EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(kWindowFace))).family(), QString::fromUtf8(kCarriedFace));
  // The bold face has the metrics of the regular one: the layout is the same.
  QRawFont regular(carried("VELMORA_GOTHIC"), 16), bold(carried("VELMORA_GOTHIC_BOLD"), 16);
  ASSERT_TRUE(bold.isValid());
  EXPECT_EQ(bold.weight(), QFont::Bold);
  EXPECT_EQ(bold.ascent(), regular.ascent());
  EXPECT_EQ(bold.descent(), regular.descent());
  const QString start = QStringLiteral("実験スタート");
  const auto advance = [&](const QRawFont& f) {
    qreal sum = 0;
    for (const QPointF& a : f.advancesForGlyphIndexes(f.glyphIndexesForString(start))) sum += a.x();
    return sum;
  };
  EXPECT_EQ(advance(bold), advance(regular));
}

}  // namespace
