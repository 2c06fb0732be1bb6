#include "platform/edit.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "platform/qt_bridge.h"

namespace platform {
namespace {

class EditWidget : public QLineEdit {
 public:
  EditWidget() = default;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) selectAll();
  }
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetWidget(new EditWidget());
  SetTabStop(true);
  SetColor(clWindow);
}

std::string TEdit::Text() const { return ToStdString(static_cast<QLineEdit*>(Handle())->text()); }

void TEdit::SetText(const std::string& text) { static_cast<QLineEdit*>(Handle())->setText(ToQString(text)); }

bool TEdit::ReadOnly() const { return static_cast<QLineEdit*>(Handle())->isReadOnly(); }

void TEdit::ColorChanged() {
  TWinControl::ColorChanged();
  SetPaletteColor(Handle(), QPalette::Base, Color());
}

void TEdit::FontChanged() {
  TWinControl::FontChanged();
  SetPaletteColor(Handle(), QPalette::Text, Font().Color);
}

bool TEdit::SetProperty(const std::string& name, const TPropertyValue& value) {
  auto* edit = static_cast<QLineEdit*>(Handle());
  if (name == "Text") return SetText(value.AsText()), true;
  if (name == "ReadOnly") return edit->setReadOnly(value.AsBool()), true;
  if (name == "AutoSelect") return value.AsBool();
  return TWinControl::SetProperty(name, value);
}

}  // namespace platform
