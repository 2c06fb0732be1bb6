// Qt's own texts follow the user's language: the edit fields' menu reads
// "コピー" in a Japanese session.
#include <QAction>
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
  // A language without Qt's translations leaves Qt's own English texts.
  EXPECT_FALSE(platform::InstallQtTranslations("en_US"));
  const std::vector<std::string> english = editMenu(platform::WidgetOf(form().Edit1));
  EXPECT_TRUE(std::any_of(english.begin(), english.end(), [](const std::string& t) { return t.rfind("&Copy", 0) == 0; }));
}

}  // namespace
