// The desktop binding of TEdit: a QLineEdit that selects its text when Tab
// brings the focus.
#include "platform/edit.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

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
  SetPeer(new TControlPeer(new EditWidget()));
  SetTabStop(true);
  SetColor(clWindow);
}

std::string TEdit::Text() const { return ToStdString(WidgetAs<QLineEdit>(*this)->text()); }

void TEdit::SetText(const std::string& text) { WidgetAs<QLineEdit>(*this)->setText(ToQString(text)); }

bool TEdit::ReadOnly() const { return WidgetAs<QLineEdit>(*this)->isReadOnly(); }

void TEdit::ColorChanged() {
  TWinControl::ColorChanged();
  SetPaletteColor(WidgetOf(*this), QPalette::Base, Color());
}

void TEdit::FontChanged() {
  TWinControl::FontChanged();
  SetPaletteColor(WidgetOf(*this), QPalette::Text, Font().Color);
}

void TEdit::SetReadOnly(bool readOnly) { WidgetAs<QLineEdit>(*this)->setReadOnly(readOnly); }

}  // namespace platform
