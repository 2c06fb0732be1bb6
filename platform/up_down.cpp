#include "platform/up_down.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>

#include "platform/application.h"
#include "platform/form.h"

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
    paintArrow(painter, QRect(0, 0, width(), half), QStyle::PE_IndicatorArrowUp, pressed_ && held_ == btNext);
    paintArrow(painter, QRect(0, half, width(), height() - half), QStyle::PE_IndicatorArrowDown,
               pressed_ && held_ == btPrev);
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
  SetWidget(new UpDownWidget(this));
  SetTabStop(false);
}

void TUpDown::Press(TUDBtnType button) {
  int next = button == btNext ? position_ + increment_ : position_ - increment_;
  if (next > max_) next = wrap_ ? min_ : max_;
  if (next < min_) next = wrap_ ? max_ : min_;
  if (next == position_) return;
  position_ = next;
  if (OnClick) Application()->Dispatch([this, button] { OnClick(this, button); });
}

bool TUpDown::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Min") return min_ = value.AsInt(), true;
  if (name == "Max") return max_ = value.AsInt(), true;
  if (name == "Position") return position_ = value.AsInt(), true;
  if (name == "Increment") return increment_ = value.AsInt(), true;
  if (name == "Wrap") return wrap_ = value.AsBool(), true;
  if (name == "Orientation") return value.AsText() == "udVertical";
  return TWinControl::SetProperty(name, value);
}

bool TUpDown::BindEvent(const std::string& event, const std::string& method, TForm& form) {
  if (event != "OnClick") return false;
  OnClick = form.FindMethod<void(TObject*, TUDBtnType)>(method);
  return static_cast<bool>(OnClick);
}

}  // namespace platform
