// The desktop binding of TEdit: a QLineEdit that selects its text when Tab
// brings the focus.
#include "platform/edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/up_down.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(TEdit* edit) : edit_(edit) {
    // The spinner that this field serves reads out the field's text.
    connect(this, &QLineEdit::textChanged, this, [this] {
      if (TUpDown* spinner = SpinnerOf(*edit_)) NotifyValueChanged(WidgetOf(*spinner));
    });
  }

 protected:
  // Up and Down press the arrows of the spinner that the field serves; the
  // system's key repeat repeats them while a key is held.
  void keyPressEvent(QKeyEvent* event) override {
    TUpDown* spinner = SpinnerOf(*edit_);
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (!spinner || !arrow || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return QLineEdit::keyPressEvent(event);
    showHeld(spinner, event->key() == Qt::Key_Up ? 1 : 2);
    spinner->Press(event->key() == Qt::Key_Up ? btNext : btPrev);
    event->accept();
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
      if (TUpDown* spinner = SpinnerOf(*edit_)) showHeld(spinner, 0);
    QLineEdit::keyReleaseEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    if (TUpDown* spinner = SpinnerOf(*edit_)) showHeld(spinner, 0);
    QLineEdit::focusOutEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) selectAll();
  }

 private:
  static void showHeld(TUpDown* spinner, int arrow) {
    QWidget* widget = WidgetOf(*spinner);
    if (widget->property(kKeyHeldArrowProperty).toInt() == arrow) return;
    widget->setProperty(kKeyHeldArrowProperty, arrow);
    widget->update();
  }

  TEdit* edit_;
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TControlPeer(new EditWidget(this)));
  RegisterAccessible(WidgetOf(*this), this);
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

void TEdit::SetReadOnly(bool readOnly) {
  // Read-only for every way in: typing, pasting, dropping, the middle
  // button's paste, and assistive technology (which is offered no editing).
  auto* edit = WidgetAs<QLineEdit>(*this);
  edit->setReadOnly(readOnly);
  edit->setAcceptDrops(!readOnly);
}

}  // namespace platform
