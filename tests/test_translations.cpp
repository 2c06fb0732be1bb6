// Qt's own texts follow the user's language: the edit fields' menu reads
// "コピー" in a Japanese session.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/handle.h"
#include "platform/qt/translations.h"
#include "tests/support/form_fixture.h"

namespace {

using velmora_test::FormTest;

using Translations = FormTest;

std::vector<std::string> editMenu(QWidget* edit) {
  std::unique_ptr<QMenu> menu(static_cast<QLineEdit*>(edit)->createStandardContextMenu());
  std::vector<std::string> texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts.push_back(action->text().toStdString());
  return texts;
}

TEST_F(Translations, TheEditMenuReadsInTheSessionsLanguage) {
  ASSERT_TRUE(platform::InstallQtTranslations("ja_JP")) << "qtbase_ja.qm (qt6-translations-l10n) is missing";
  const std::vector<std::string> japanese = editMenu(platform::WidgetOf(form().Edit1));
  ASSERT_FALSE(japanese.empty());
  EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](const std::string& t) { return t.rfind("コピー", 0) == 0; }))
      << japanese.front();
  const auto readsCopy = [](const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("&Copy", 0) == 0; });
  };
  // A language that Qt has no translation for (Icelandic) leaves Qt's own
  // English texts, not the Japanese ones loaded before.
  EXPECT_FALSE(platform::InstallQtTranslations("is_IS"));
  EXPECT_TRUE(readsCopy(editMenu(platform::WidgetOf(form().Edit1))));
  // An English session reads Qt's English texts, whether this Qt brings an
  // (empty) English translation that loads or none.
  platform::InstallQtTranslations("ja_JP");
  platform::InstallQtTranslations("en_US");
  EXPECT_TRUE(readsCopy(editMenu(platform::WidgetOf(form().Edit1))));
}

// Qt's Arabic, Hebrew and Persian translations say that their language is
// written right to left; the lesson stays a left-to-right window all the
// same: the slider runs 0 to 200 under the scale's labels, the right arrow
// key moves the ball to the right.
TEST_F(Translations, RightToLeftLanguagesLeaveTheWindowLeftToRight) {
  for (const char* locale : {"ar_EG", "he_IL", "fa_IR"}) {
    SCOPED_TRACE(locale);
    ASSERT_TRUE(platform::InstallQtTranslations(locale)) << "Qt has no translation for " << locale;
    QApplication::processEvents();  // the translator's LanguageChange
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    auto* slider = static_cast<QSlider*>(platform::WidgetOf(form().TrackBar1));
    EXPECT_FALSE(slider->isRightToLeft());
    EXPECT_FALSE(platform::WidgetOf(form().Label1)->isRightToLeft());
    form().TrackBar1->SetPosition(40);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(form().TrackBar1->Position(), 41);
  }
  platform::InstallQtTranslations("ja_JP");
}

}  // namespace
