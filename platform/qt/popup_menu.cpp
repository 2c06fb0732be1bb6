// The desktop binding of TPopupMenu: a QMenu built afresh and run at the point.
#include "platform/popup_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/qt/qt_bridge.h"
#include "platform/qt/toolkit.h"

namespace platform {

void ShowQtMenu(TPopupMenu& popup, int x, int y) {
  QMenu menu;
  menu.setObjectName(ToQString(popup.Name()));
  std::vector<std::pair<QAction*, TMenuItem*>> actions;
  for (TMenuItem* item : popup.Items()) {
    QAction* action = menu.addAction(ToQString(item->Caption()));
    action->setCheckable(true);
    action->setChecked(item->Checked());
    actions.emplace_back(action, item);
  }
  QAction* chosen = menu.exec(QPoint(x, y));
  for (const auto& [action, item] : actions)
    if (action == chosen) item->Click();
}

}  // namespace platform
