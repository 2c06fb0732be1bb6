// The desktop binding of TUpDown: two arrows painted in the desktop style,
// repeating while held.
#include "platform/up_down.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// The delay before a held arrow repeats, and the repeat period.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatPeriodMs = 100;

class UpDownWidget : public QWidget {
 public:
  explicit UpDownWidget(TUpDown* upDown) : upDown_(upDown) {
    setFocusPolicy(Qt::NoFocus);
    repeat_.setSingleShot(false);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
      // A modal box (an error of this very step, say) cancels the held
      // press, as the mouse capture is cancelled; its release would never
      // reach us, and every repeat would open another box.
      if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window()) return stop();
      repeat_.setInterval(kRepeatPeriodMs);
      upDown_->Press(held_);
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int half = height() / 2;
    const int keyHeld = property(kKeyHeldArrowProperty).toInt();
    paintArrow(painter, QRect(0, 0, width(), half), QStyle::PE_IndicatorArrowUp,
               (pressed_ && held_ == btNext) || keyHeld == 1);
    paintArrow(painter, QRect(0, half, width(), height() - half), QStyle::PE_IndicatorArrowDown,
               (pressed_ && held_ == btPrev) || keyHeld == 2);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = event->position().y() < height() / 2 ? btNext : btPrev;
    pressed_ = true;
    update();
    repeat_.start(kRepeatDelayMs);
    upDown_->Press(held_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    stop();
  }
  void hideEvent(QHideEvent*) override { stop(); }

 private:
  void stop() {
    repeat_.stop();
    pressed_ = false;
    update();
  }
  void paintArrow(QPainter& painter, const QRect& r, QStyle::PrimitiveElement arrow, bool sunken) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = r;
    button.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    QStyleOption option;
    option.initFrom(this);
    option.rect = r.adjusted(4, 3, -4, -3);
    style()->drawPrimitive(arrow, &option, &painter, this);
  }

  TUpDown* upDown_;
  QTimer repeat_;
  TUDBtnType held_ = btNext;
  bool pressed_ = false;
};

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TControlPeer(new UpDownWidget(this)));
  RegisterAccessible(WidgetOf(*this), this);
  SetTabStop(false);
}

}  // namespace platform
