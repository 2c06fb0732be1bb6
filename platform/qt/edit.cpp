// The desktop binding of TEdit: a QLineEdit that shows the field's text; its
// keys go to the field's door first (the peer base), its edits after them.
#include "platform/edit.h"

#include <cmath>

#include <QFocusEvent>
#include <QImage>
#include <QPainter>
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
//
// The field's panel (its background and frame) is drawn once and kept: a
// field is repainted whole whenever its text changes, which the time field's
// does every tick, and the style's antialiased rounded frame is most of that
// repaint. The kept panel is redrawn when anything the style draws it from
// changes (size, state, palette, frame width, direction, high contrast), and drawn directly
// where the painter scales, blends otherwise, or paints at another pixel ratio.
class FrameStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelLineEdit && option && painter && drawKeptPanel(option, painter, widget)) return;
    if (element != PE_FrameLineEdit || !option) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    QStyleOptionFrame outlined = frame ? *frame : QStyleOptionFrame();
    if (!frame) static_cast<QStyleOption&>(outlined) = *option;
    DarkenOutline(outlined.palette);
    QProxyStyle::drawPrimitive(element, &outlined, painter, widget);
  }

 private:
  struct PanelKey {
    QSize size;
    QStyle::State state;
    QPalette palette;
    int lineWidth = 0;
    int midLineWidth = 0;
    QStyleOptionFrame::FrameFeatures features;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool highContrast = false;  // the frame's outline follows it (outline.h)
    bool operator==(const PanelKey& other) const {
      return size == other.size && state == other.state && lineWidth == other.lineWidth &&
             midLineWidth == other.midLineWidth && features == other.features && direction == other.direction &&
             highContrast == other.highContrast &&
             palette == other.palette && palette.currentColorGroup() == other.palette.currentColorGroup();
    }
  };

  bool drawKeptPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QPaintDevice* device = painter->device();
    if (!frame || !device || device->devicePixelRatio() != 1.0 || option->rect.isEmpty() ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0 ||
        painter->deviceTransform().type() > QTransform::TxTranslate)
      return false;
    const QTransform& shift = painter->deviceTransform();
    if (shift.dx() != std::floor(shift.dx()) || shift.dy() != std::floor(shift.dy())) return false;
    PanelKey key{option->rect.size(), option->state, option->palette, frame->lineWidth, frame->midLineWidth,
                 frame->features, option->direction, HighContrast()};
    if (panel_.isNull() || !(key == key_)) {
      QImage image(key.size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QStyleOptionFrame at = *frame;
      at.rect = QRect(QPoint(0, 0), key.size);
      QPainter into(&image);
      QProxyStyle::drawPrimitive(PE_PanelLineEdit, &at, &into, widget);
      into.end();
      panel_ = std::move(image);
      key_ = std::move(key);
    }
    painter->drawImage(option->rect.topLeft(), panel_);
    return true;
  }

  mutable QImage panel_;
  mutable PanelKey key_;
};

class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(TEdit& edit) : edit_(edit) {
    style_.setParent(this);
    setStyle(&style_);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (TControlInput* input = InputOf(edit_)) input->OnTextEdited(ToStdString(text));
    });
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
