#pragma once
// A context menu and its items. The menu is built afresh each time it opens,
// at the pointer; an item shows its check mark, which a click does not change
// by itself: the item's OnClick decides.

#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {

class TMenuItem : public TComponent {
 public:
  using TComponent::TComponent;

  const std::string& Caption() const { return caption_; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  // Chooses the item, as the pupil does from the open menu.
  void Click();

  TNotifyEvent OnClick;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;

 private:
  std::string caption_;
  bool checked_ = false;
};

class TPopupMenu : public TComponent {
 public:
  using TComponent::TComponent;

  void Add(TMenuItem* item) { items_.push_back(item); }
  const std::vector<TMenuItem*>& Items() const { return items_; }
  // Opens the menu at a point of the screen and runs the chosen item's OnClick.
  void Popup(int x, int y);

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  std::vector<TMenuItem*> items_;
};

}  // namespace platform
