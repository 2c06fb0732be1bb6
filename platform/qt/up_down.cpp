// The desktop binding of TUpDown: two arrows painted in the desktop style; a
// press under the pointer goes to the spinner's door, which repeats it while
// held.
#include "platform/up_down.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "platform/high_contrast.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/qt/outline.h"
#include "platform/qt/qt_bridge.h"
#include "platform/peer_makers.h"

namespace platform {
namespace {

class UpDownWidget : public QWidget {
 public:
  explicit UpDownWidget(TUpDown& upDown) : upDown_(upDown) { setFocusPolicy(Qt::NoFocus); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int half = height() / 2;
    const TUDPressed pressed = upDown_.Pressed();
    paintArrow(painter, QRect(0, 0, width(), half), QStyle::PE_IndicatorArrowUp, pressed == TUDPressed::Next);
    paintArrow(painter, QRect(0, half, width(), height() - half), QStyle::PE_IndicatorArrowDown,
               pressed == TUDPressed::Prev);
  }
  void mousePressEvent(QMouseEvent* event) override {
    TControlInput* input = InputOf(upDown_);
    if (event->button() != Qt::LeftButton || !input) return QWidget::mousePressEvent(event);
    input->OnPointerDown(event->position().y() < height() / 2 ? TPart::UpperArrow : TPart::LowerArrow, 0);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    TControlInput* input = InputOf(upDown_);
    if (event->button() != Qt::LeftButton || !input) return QWidget::mouseReleaseEvent(event);
    input->OnPointerUp();
  }
  // The press is lost to the system.
  void hideEvent(QHideEvent*) override {
    if (TControlInput* input = InputOf(upDown_)) input->OnPointerUp();
  }

 private:
  void paintArrow(QPainter& painter, const QRect& r, QStyle::PrimitiveElement arrow, bool sunken) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = r;
    button.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    if (HighContrast()) {
      // The bevel's lines come from the shades of the palette: in high
      // contrast they all take the table's border colour.
      const QColor border = ToQColor(HighContrastColor(TContrastPart::Border));
      for (QPalette::ColorRole role : {QPalette::Dark, QPalette::Mid, QPalette::Shadow}) button.palette.setColor(role, border);
      DarkenOutline(button.palette);
    }
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    QStyleOption option;
    option.initFrom(this);
    // A rectangle of 20 by 12 leaves 12 by 6 for the arrow inside the bevel.
    option.rect = r.adjusted(4, 3, -4, -3);
    style()->drawPrimitive(arrow, &option, &painter, this);
  }

  TUpDown& upDown_;
};

class UpDownPeer : public QtPeer {
 public:
  explicit UpDownPeer(TUpDown& upDown) : QtPeer(upDown, new UpDownWidget(upDown)) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what == TShown::Pressed) Widget()->update();
    return false;
  }
};

}  // namespace

std::unique_ptr<TControlPeer> MakeUpDownPeer(TUpDown& upDown) {
  auto peer = std::make_unique<UpDownPeer>(upDown);
  RegisterAccessible(peer->Widget(), &upDown);
  return peer;
}

}  // namespace platform
