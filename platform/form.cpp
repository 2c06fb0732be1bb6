#include "platform/form.h"

#include <algorithm>
#include <optional>

#include "platform/dispatch.h"
#include "platform/exceptions.h"
#include "platform/form_reader.h"
#include "platform/popup_menu.h"
#include "platform/resources.h"

namespace platform {

TForm::~TForm() {
  if (onDestroyed_) onDestroyed_();
}

bool TForm::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return SetCaption(value.AsText()), true;
  if (name == "Width") return outerWidth_ = value.AsInt(), true;
  if (name == "Height") return outerHeight_ = value.AsInt(), true;
  if (name == "Left" || name == "Top") return TControl::SetProperty(name, value);
  if (name == "Position") {
    if (value.AsText() == "poScreenCenter") position_ = TPosition::poScreenCenter;
    else if (value.AsText() == "poDesigned") position_ = TPosition::poDesigned;
    else return false;
    return true;
  }
  // The layout was stated for 96 pixels per inch and a form text height of
  // 12 pixels; the binding scales logical pixels for other screens by itself.
  if (name == "PixelsPerInch" || name == "TextHeight" || name == "OldCreateOrder") return true;
  return TWinControl::SetProperty(name, value);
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

bool TForm::BindField(const std::string& name, TComponent* component) {
  auto it = fields_.find(name);
  if (it == fields_.end()) return true;
  return bound_[name] = it->second(component);
}

std::vector<std::string> TForm::UnboundFields() const {
  std::vector<std::string> names;
  for (const auto& [name, bind] : fields_)
    if (auto it = bound_.find(name); it == bound_.end() || !it->second) names.push_back(name);
  return names;
}

void TForm::LoadLayout(const std::string& resourceName, const std::string& className) {
  const std::optional<std::string_view> text = FindResource(resourceName);
  if (!text) throw EResNotFound(FormatMessage("%s リソースが見つかりません", className));
  ReadLayout(std::string(*text), *this);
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
