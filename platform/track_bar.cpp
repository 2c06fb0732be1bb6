#include "platform/track_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>

#include "platform/application.h"
#include "platform/form.h"

namespace platform {
namespace {

// A left click on the track pages towards the pointer instead of jumping to
// it, whatever the desktop style prefers.
class TrackStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::NoButton;
    if (hint == SH_Slider_PageSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

bool isSliderKey(int key) {
  switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

class SliderWidget : public QSlider {
 public:
  explicit SliderWidget(TTrackBar* bar) : QSlider(Qt::Horizontal), bar_(bar) {
    style_.setParent(this);
    setStyle(&style_);
    setTracking(true);
    setTickPosition(QSlider::TicksBothSides);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { pending_ = true; });
  }

 protected:
  // The notification goes out after the slider has applied the action, so
  // the handler reads the position that the slider shows. Timer events come
  // through here too: they repeat a click held on the track.
  bool event(QEvent* e) override {
    const bool handled = QSlider::event(e);
    bool release = false;
    if (e->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(e);
      release = !key->isAutoRepeat() && isSliderKey(key->key());
    } else if (e->type() == QEvent::MouseButtonRelease) {
      release = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    }
    if (pending_ || release) {
      pending_ = false;
      bar_->Changed();
    }
    return handled;
  }

 private:
  TTrackBar* bar_;
  TrackStyle style_;
  bool pending_ = false;
};

}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  SetWidget(new SliderWidget(this));
  SetTabStop(true);
  applyRange();
}

int TTrackBar::Position() const { return static_cast<QSlider*>(Handle())->value(); }

void TTrackBar::SetPosition(int position) {
  auto* slider = static_cast<QSlider*>(Handle());
  const int before = slider->value();
  slider->setValue(position);
  if (slider->value() != before) Changed();
}

void TTrackBar::applyRange() {
  auto* slider = static_cast<QSlider*>(Handle());
  slider->setRange(min_, max_);
  slider->setSingleStep(lineSize_);
  slider->setPageStep(pageSize_);
  slider->setTickInterval(frequency_);
}

void TTrackBar::Changed() {
  if (OnChange) Application()->Dispatch([this] { OnChange(this); });
}

bool TTrackBar::SetProperty(const std::string& name, const TPropertyValue& value) {
  auto* slider = static_cast<QSlider*>(Handle());
  if (name == "Max") max_ = value.AsInt();
  else if (name == "Min") min_ = value.AsInt();
  else if (name == "LineSize") lineSize_ = value.AsInt();
  else if (name == "PageSize") pageSize_ = value.AsInt();
  else if (name == "Frequency") frequency_ = value.AsInt();
  else if (name == "Position") return slider->setValue(value.AsInt()), true;
  else if (name == "Orientation") return value.AsText() == "trHorizontal";
  else if (name == "TickMarks") {
    if (value.AsText() == "tmBoth") slider->setTickPosition(QSlider::TicksBothSides);
    else if (value.AsText() == "tmBottomRight") slider->setTickPosition(QSlider::TicksBelow);
    else if (value.AsText() == "tmTopLeft") slider->setTickPosition(QSlider::TicksAbove);
    else return false;
    return true;
  } else if (name == "TickStyle") return value.AsText() == "tsAuto";
  else if (name == "SelStart" || name == "SelEnd") return value.AsInt() == 0;  // no selection is shown
  else return TWinControl::SetProperty(name, value);
  applyRange();
  return true;
}

bool TTrackBar::BindEvent(const std::string& event, const std::string& method, TForm& form) {
  if (event != "OnChange") return false;
  OnChange = form.FindMethod<void(TObject*)>(method);
  return static_cast<bool>(OnChange);
}

}  // namespace platform
