#include "platform/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/qt_bridge.h"

namespace platform {

void TMenuItem::Click() {
  if (OnClick) Application()->Dispatch([this] { OnClick(this); });
}

bool TMenuItem::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return caption_ = value.AsText(), true;
  if (name == "Checked") return checked_ = value.AsBool(), true;
  if (name == "AutoCheck") return !value.AsBool();  // the handler alone sets the mark
  return TComponent::SetProperty(name, value);
}

bool TMenuItem::BindEvent(const std::string& event, const std::string& method, TForm& form) {
  if (event != "OnClick") return false;
  OnClick = form.FindMethod<void(TObject*)>(method);
  return static_cast<bool>(OnClick);
}

void TPopupMenu::Popup(int x, int y) {
  QMenu menu;
  menu.setObjectName(ToQString(Name()));
  std::vector<std::pair<QAction*, TMenuItem*>> actions;
  for (TMenuItem* item : items_) {
    QAction* action = menu.addAction(ToQString(item->Caption()));
    action->setCheckable(true);
    action->setChecked(item->Checked());
    actions.emplace_back(action, item);
  }
  QAction* chosen = menu.exec(QPoint(x, y));
  for (const auto& [action, item] : actions)
    if (action == chosen) item->Click();
}

bool TPopupMenu::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "AutoPopup") return value.AsBool();
  return TComponent::SetProperty(name, value);
}

}  // namespace platform
