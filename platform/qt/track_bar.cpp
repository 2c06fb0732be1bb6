// The desktop binding of TTrackBar: a QSlider that reports its keys and each
// of its actions to the control, and shows the control's position.
#include "platform/track_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleOptionSlider>
#include <memory>
#include <utility>
#include <vector>

#include "platform/qt/handle.h"
#include "platform/qt/outline.h"
#include "platform/qt/qt_bridge.h"
#include "platform/peer_makers.h"

namespace platform {
namespace {

// A left click on the track pages towards the pointer instead of jumping to
// it, whatever the desktop style prefers. The track shows no selection: the
// styles that fill the track up to the thumb in the highlight colour draw
// the track with a transparent highlight, then tick marks and thumb (with
// its focus mark) as usual.
// The outlines of thumb and track at 3:1 or more against the window
// (outline.h); in high contrast the track, ticks and thumb in the table's
// colours (platform/high_contrast.h).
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
    DarkenOutline(track.palette, TContrastPart::TrackBorder);
    if (HighContrast()) track.palette.setColor(QPalette::Button, ToQColor(HighContrastColor(TContrastPart::Track)));
    QProxyStyle::drawComplexControl(control, &track, painter, widget);
    QStyleOptionSlider marks = *slider;
    marks.subControls = slider->subControls & ~(SC_SliderGroove | SC_SliderHandle);
    if (HighContrast()) DarkenOutline(marks.palette, TContrastPart::Tick);
    if (marks.subControls) QProxyStyle::drawComplexControl(control, &marks, painter, widget);
    if (!(slider->subControls & SC_SliderHandle)) return;
    QStyleOptionSlider thumb = *slider;
    thumb.subControls = SC_SliderHandle;
    DarkenOutline(thumb.palette);
    if (HighContrast()) thumb.palette.setColor(QPalette::Button, ToQColor(HighContrastColor(TContrastPart::Thumb)));
    QProxyStyle::drawComplexControl(control, &thumb, painter, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::NoButton;
    if (hint == SH_Slider_PageSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The scroll code of one of the slider's own actions (a click on the track,
// a held click's repeat, a drag, the wheel).
bool scrollCodeOf(int action, TScrollCode& code) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::scLineUp; return true;
    case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::scLineDown; return true;
    case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::scPageUp; return true;
    case QAbstractSlider::SliderPageStepSub: code = TScrollCode::scPageDown; return true;
    case QAbstractSlider::SliderToMinimum: code = TScrollCode::scHome; return true;
    case QAbstractSlider::SliderToMaximum: code = TScrollCode::scEnd; return true;
    case QAbstractSlider::SliderMove: code = TScrollCode::scTrack; return true;
    default: return false;
  }
}

// Delivers the slider's keys and actions to the control, which moves and
// notifies; the widget then shows the control's position.
class SliderWidget : public QSlider {
 public:
  explicit SliderWidget(TTrackBar& bar) : QSlider(Qt::Horizontal), bar_(bar) {
    style_.setParent(this);
    setStyle(&style_);
    setTracking(true);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
      TScrollCode code;
      if (!showing_ && scrollCodeOf(action, code)) pending_.push_back({code, sliderPosition()});
    });
    // A value that comes neither by key nor by pointer (assistive
    // technology): a drag to it and its release.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
      if (detached_ || showing_ || !pending_.empty() || value == bar_.Position()) return;
      bar_.Scroll(TScrollCode::scTrack, value);
      bar_.Scroll(TScrollCode::scEndScroll);
    });
  }

  void Detach() { detached_ = true; }

  // Shows the control's position, range, steps and tick marks.
  void showValue() {
    showing_ = true;
    setRange(bar_.Min(), bar_.Max());
    setSingleStep(bar_.LineSize());
    setPageStep(bar_.PageSize());
    setTickInterval(bar_.Frequency());
    switch (bar_.TickMarks()) {
      case TTickMark::tmBoth: setTickPosition(QSlider::TicksBothSides); break;
      case TTickMark::tmBottomRight: setTickPosition(QSlider::TicksBelow); break;
      case TTickMark::tmTopLeft: setTickPosition(QSlider::TicksAbove); break;
    }
    setSliderPosition(bar_.Position());
    setValue(bar_.Position());
    showing_ = false;
  }

 protected:
  // The keys are the control's; one that it does not take is the window's.
  void keyPressEvent(QKeyEvent* event) override {
    if (!bar_.KeyDown(KeyOf(event->key()), ShiftOf(event->modifiers(), event->isAutoRepeat())))
      QWidget::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->isAutoRepeat() || !bar_.KeyUp(KeyOf(event->key()), ShiftOf(event->modifiers())))
      QWidget::keyReleaseEvent(event);
  }
  // The notification goes out after the slider has handled the event, so
  // that a handler's error box opens outside the slider's own handling.
  // Timer events come through here too: they repeat a click held on the track.
  bool event(QEvent* e) override {
    const bool handled = QSlider::event(e);
    if (detached_) return handled;
    const bool release = e->type() == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    std::vector<std::pair<TScrollCode, int>> actions;
    actions.swap(pending_);
    for (const auto& [code, position] : actions) bar_.Scroll(code, position);
    if (release) bar_.Scroll(TScrollCode::scEndScroll);
    return handled;
  }

 private:
  TTrackBar& bar_;
  TrackStyle style_;
  std::vector<std::pair<TScrollCode, int>> pending_;
  bool showing_ = false;
  bool detached_ = false;
};

class TrackBarPeer : public QtPeer {
 public:
  explicit TrackBarPeer(TTrackBar& bar) : QtPeer(bar, new SliderWidget(bar)) {}
  ~TrackBarPeer() override { static_cast<SliderWidget*>(Widget())->Detach(); }

 protected:
  bool ShowOwn(TShown what) override {
    if (what == TShown::Value) static_cast<SliderWidget*>(Widget())->showValue();
    return false;
  }
};

}  // namespace

std::unique_ptr<TControlPeer> MakeTrackBarPeer(TTrackBar& bar) { return std::make_unique<TrackBarPeer>(bar); }

}  // namespace platform
