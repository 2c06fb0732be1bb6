// The desktop binding's peer base: a QWidget per control, whose keys and
// focus go to the control's door.
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QObject>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/desktop_fonts.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// Translates the widget's keys and focus into the control's door. A key
// that the core took goes no further.
class InputWatch : public QObject {
 public:
  InputWatch(QWidget* widget, TControl& control) : QObject(widget), control_(control) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    TControlInput* input = InputOf(control_);
    if (!input) return false;
    switch (event->type()) {
      case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        input->OnFocus(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
        return false;
      }
      case QEvent::FocusOut: input->OnBlur(); return false;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!input->OnKeyDown(KeyOf(key->key()), ShiftOf(key->modifiers(), key->isAutoRepeat()))) return false;
        key->accept();
        return true;
      }
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() || !input->OnKeyUp(KeyOf(key->key()), ShiftOf(key->modifiers()))) return false;
        key->accept();
        return true;
      }
      default: return false;
    }
  }

 private:
  TControl& control_;
};

}  // namespace

QtPeer::QtPeer(TControl& control, QWidget* widget, QWidget* client)
    : control_(control), widget_(widget), client_(client ? client : widget) {
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  new InputWatch(widget_, control_);
}

void QtPeer::TakeFocus(bool byKeyboard) {
  widget_->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
  if (byKeyboard) ShowKeyboardFocus(widget_);
}

void QtPeer::Show(TShown what) {
  if (ShowOwn(what)) return;
  switch (what) {
    case TShown::Parent: {
      const TWinControl* parent = control_.Parent();
      widget_->setParent(parent ? ClientWidgetOf(*parent) : nullptr);
      if (parent) {
        Show(TShown::Bounds);
        widget_->show();
      }
      break;
    }
    case TShown::Bounds: {
      const TRect r = control_.BoundsRect();
      widget_->setGeometry(r.Left, r.Top, r.width(), r.height());
      break;
    }
    case TShown::Font: widget_->setFont(ToQFont(control_.Font())); break;
    case TShown::Color: widget_->update(); break;
    case TShown::AccessibleName: {
      const QString before = widget_->accessibleName();
      widget_->setAccessibleName(ToQString(control_.AccessibleName()));
      NotifyTextChanged(widget_, before, widget_->accessibleName());
      break;
    }
    case TShown::AccessibleDescription: {
      widget_->setAccessibleDescription(ToQString(control_.AccessibleDescription()));
      NotifyNameChanged(widget_);
      break;
    }
    case TShown::Announcement: AnnounceFor(control_, ToQString(control_.Announcement())); break;
    case TShown::TabStop:
      if (auto* w = dynamic_cast<TWinControl*>(&control_))
        widget_->setFocusPolicy(w->TabStop() ? Qt::StrongFocus : Qt::NoFocus);
      break;
    case TShown::Text: case TShown::Repaint: widget_->update(); break;
    default: break;
  }
}

TKey KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return TKey::Left;
    case Qt::Key_Right: return TKey::Right;
    case Qt::Key_Up: return TKey::Up;
    case Qt::Key_Down: return TKey::Down;
    case Qt::Key_PageUp: return TKey::PageUp;
    case Qt::Key_PageDown: return TKey::PageDown;
    case Qt::Key_Home: return TKey::Home;
    case Qt::Key_End: return TKey::End;
    case Qt::Key_Tab: case Qt::Key_Backtab: return TKey::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return TKey::Enter;
    case Qt::Key_Space: return TKey::Space;
    default: return TKey::Other;
  }
}

unsigned ShiftOf(Qt::KeyboardModifiers modifiers, bool repeat) {
  // The keypad's flag says where a key is, not what is held with it.
  unsigned shift = repeat ? ssRepeat : ssNone;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::MetaModifier) shift |= ssMeta;
  return shift;
}

}  // namespace platform
