#pragma once
// A one-line text field. This program's fields are read-only: only the
// handlers write them. The text is selected when the field gets the focus by
// the keyboard; a right click shows the system's own edit menu.

#include <string>

#include "platform/controls.h"

namespace platform {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);  // binding

  std::string Text() const;               // binding
  void SetText(const std::string& text);  // binding
  bool ReadOnly() const;                  // binding
  void SetReadOnly(bool readOnly);        // binding

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void ColorChanged() override;  // binding
  void FontChanged() override;   // binding
};

}  // namespace platform
