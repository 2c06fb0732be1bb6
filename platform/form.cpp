#include "platform/form.h"

#include <algorithm>

#include "platform/dispatch.h"
#include "platform/popup_menu.h"
#include "platform/property_table.h"

namespace platform {

TForm::~TForm() {
  if (onDestroyed_) onDestroyed_();
}

TPropertyResult TForm::SetProperty(const std::string& name, const TPropertyValue& value) {
  // Width and Height are the outer size, frame included; Left and Top are
  // the control's own.
  static const TPropertyTable<TForm> table{
      {"Caption", Call(&TForm::SetCaption)},
      {"Width", Member(&TForm::outerWidth_)},
      {"Height", Member(&TForm::outerHeight_)},
      {"Position", Enum(&TForm::position_,
                        {{"poDesigned", TPosition::poDesigned}, {"poScreenCenter", TPosition::poScreenCenter}})},
      // OnCreate comes once the construction has finished.
      {"OldCreateOrder", Only(false)},
      // The layout is stated for 96 pixels per inch and a form text height of
      // 12 pixels; the binding scales logical pixels for other screens.
      {"PixelsPerInch", Only(96)},
      {"TextHeight", Only(12)},
  };
  return OrBase(table.Set(*this, name, value), [&] { return TWinControl::SetProperty(name, value); });
}

bool TForm::BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) {
  if (event == "OnCreate") return platform::BindEvent(onCreate_, methods, method);
  return false;
}

bool TForm::SetReference(const std::string& name, TComponent* component) {
  auto* menu = dynamic_cast<TPopupMenu*>(component);
  if (name != "PopupMenu" || !menu) return false;
  SetPopupMenu(menu);
  return true;
}

TForm::TFieldBinding TForm::BindField(const std::string& name, TComponent* component) {
  auto it = fields_.find(name);
  if (it == fields_.end()) return TFieldBinding::NotPublished;
  bound_[name] = it->second(component);
  return bound_[name] ? TFieldBinding::Bound : TFieldBinding::OtherClass;
}

std::vector<std::string> TForm::UnboundFields() const {
  std::vector<std::string> names;
  for (const auto& [name, bind] : fields_)
    if (auto it = bound_.find(name); it == bound_.end() || !it->second) names.push_back(name);
  return names;
}

void TForm::Loaded() {
  TWinControl::Loaded();
  peerLoaded();
}

TPoint TForm::LayoutExtent() const {
  TPoint extent{};
  for (TControl* c : Controls()) {
    extent.x = std::max(extent.x, c->BoundsRect().Right);
    extent.y = std::max(extent.y, c->BoundsRect().Bottom);
  }
  return extent;
}

void TForm::DoCreate() {
  if (onCreate_) Dispatch([this] { onCreate_(this); });
}

void TForm::OpenContextMenu(int screenX, int screenY) {
  if (TPopupMenu* menu = PopupMenu()) menu->Popup(screenX, screenY);
}

}  // namespace platform
