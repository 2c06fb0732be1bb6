#include "platform/form.h"

#include <algorithm>

#include "platform/dispatch.h"
#include "platform/popup_menu.h"
#include "platform/property_table.h"

namespace platform {

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  MakePeer(TControlKind::Form);
  SetColor(clBtnFace);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  ShowState(TShown::Text);
}

void TForm::Show() {
  visible_ = true;
  ShowState(TShown::Visible);
}

void TForm::ShowMaximized() {
  visible_ = true;
  ShowState(TShown::Maximized);
}

void TForm::Close() {
  if (!visible_) return;
  visible_ = false;
  ShowState(TShown::Visible);
}

void TForm::Activated() {
  if (activated_) return;
  activated_ = true;
  if (ActiveControl()) return;
  const std::vector<TWinControl*> stops = TabStops();
  if (!stops.empty()) stops.front()->SetFocus();
}

TWinControl* TForm::FocusNext(bool backwards) {
  const std::vector<TWinControl*> stops = TabStops();
  if (stops.empty()) return nullptr;
  const auto at = std::find(stops.begin(), stops.end(), ActiveControl());
  const std::size_t n = stops.size();
  std::size_t next = 0;
  if (tabLeavesAtEnds_ && at != stops.end() && at == (backwards ? stops.begin() : stops.end() - 1)) return nullptr;
  if (at == stops.end()) next = backwards ? n - 1 : 0;
  else next = (static_cast<std::size_t>(at - stops.begin()) + (backwards ? n - 1 : 1)) % n;
  stops[next]->SetFocus(true);
  return stops[next];
}

bool TForm::KeyDown(TKey key, unsigned shift) {
  // Tab and Shift+Tab move the focus. With Ctrl, Alt or Meta, Tab moves
  // none, and the form takes it all the same: a toolkit would move it by its
  // own rule otherwise (a browser does on some of them).
  if (key != TKey::Tab) return false;
  if (shift & kShortcutModifiers) return true;
  return FocusNext(shift & ssShift) != nullptr;
}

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
  // The window takes the layout's extent, tab order and outer size.
  ShowState(TShown::Layout);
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
