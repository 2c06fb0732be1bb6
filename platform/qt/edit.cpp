// The desktop binding of TEdit: a QLineEdit that shows the field's text and
// gives its keys to the field first.
#include "platform/edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/qt/outline.h"
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"
#include "platform/up_down.h"

namespace platform {
namespace {

// The field's frame at 3:1 or more against the window (outline.h): the
// frame alone is drawn with the darker outline; the field's background and
// text, the window, and the field's menu (which takes the field's palette)
// keep their colours.
class FrameStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameLineEdit || !option) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    QStyleOptionFrame outlined = frame ? *frame : QStyleOptionFrame();
    if (!frame) static_cast<QStyleOption&>(outlined) = *option;
    DarkenOutline(outlined.palette);
    QProxyStyle::drawPrimitive(element, &outlined, painter, widget);
  }
};

class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(TEdit& edit) : edit_(edit) {
    style_.setParent(this);
    setStyle(&style_);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { edit_.TextEdited(ToStdString(text)); });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (edit_.KeyDown(KeyOf(event->key()), ShiftOf(event->modifiers(), event->isAutoRepeat()))) return event->accept();
    QLineEdit::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (!event->isAutoRepeat()) edit_.KeyUp(KeyOf(event->key()), ShiftOf(event->modifiers()));
    QLineEdit::keyReleaseEvent(event);
  }

 private:
  TEdit& edit_;
  FrameStyle style_;
};

class EditPeer : public QtPeer {
 public:
  explicit EditPeer(TEdit& edit) : QtPeer(edit, new EditWidget(edit)), edit_(edit) {}

 protected:
  bool ShowOwn(TShown what) override {
    auto* line = static_cast<QLineEdit*>(Widget());
    switch (what) {
      case TShown::Text:
        line->setText(ToQString(edit_.Text()));
        // The spinner that this field serves reads out the field's text.
        if (edit_.Spinner()) NotifyValueChanged(WidgetOf(*edit_.Spinner()));
        break;
      case TShown::ReadOnly:
        // Read-only for every way in: typing, pasting, dropping, the middle
        // button's paste, and assistive technology (which is offered no editing).
        line->setReadOnly(edit_.ReadOnly());
        line->setAcceptDrops(!edit_.ReadOnly());
        break;
      case TShown::SelectAll: line->selectAll(); break;
      case TShown::Color: SetPaletteColor(line, QPalette::Base, edit_.Color()); break;
      case TShown::Font: SetPaletteColor(line, QPalette::Text, edit_.Font().Color); break;
      default: break;
    }
    return false;
  }

 private:
  TEdit& edit_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeEditPeer(TEdit& edit) {
  auto peer = std::make_unique<EditPeer>(edit);
  RegisterAccessible(peer->Widget(), &edit);
  return peer;
}

}  // namespace platform
