// The desktop binding of TTrackBar: a QSlider that reports each scroll
// notification after it applied the action.
#include "platform/track_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleOptionSlider>

#include "platform/qt/handle.h"

namespace platform {
namespace {

// A left click on the track pages towards the pointer instead of jumping to
// it, whatever the desktop style prefers. The track shows no selection: the
// styles that fill the track up to the thumb in the highlight colour draw
// the track with a transparent highlight, then tick marks and thumb (with
// its focus mark) as usual.
class TrackStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider || !(slider->subControls & SC_SliderGroove))
      return QProxyStyle::drawComplexControl(control, option, painter, widget);
    QStyleOptionSlider track = *slider;
    track.subControls = SC_SliderGroove;
    track.palette.setColor(QPalette::Highlight, Qt::transparent);
    QProxyStyle::drawComplexControl(control, &track, painter, widget);
    QStyleOptionSlider thumb = *slider;
    thumb.subControls = slider->subControls & ~SC_SliderGroove;
    if (thumb.subControls) QProxyStyle::drawComplexControl(control, &thumb, painter, widget);
  }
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
  SetPeer(new TControlPeer(new SliderWidget(this)));
  SetTabStop(true);
  applyRange();
}

int TTrackBar::Position() const { return WidgetAs<QSlider>(*this)->value(); }

void TTrackBar::peerSetPosition(int position) { WidgetAs<QSlider>(*this)->setValue(position); }

void TTrackBar::applyRange() {
  auto* slider = WidgetAs<QSlider>(*this);
  slider->setRange(min_, max_);
  slider->setSingleStep(lineSize_);
  slider->setPageStep(pageSize_);
  slider->setTickInterval(frequency_);
  switch (tickMarks_) {
    case TTickMark::tmBoth: slider->setTickPosition(QSlider::TicksBothSides); break;
    case TTickMark::tmBottomRight: slider->setTickPosition(QSlider::TicksBelow); break;
    case TTickMark::tmTopLeft: slider->setTickPosition(QSlider::TicksAbove); break;
  }
}

}  // namespace platform
