// The desktop binding of TTrackBar: a QSlider that shows the control's
// position and translates its pointer and wheel into the control's door.
#include "platform/track_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleOptionSlider>
#include <memory>

#include "platform/qt/handle.h"
#include "platform/qt/outline.h"
#include "platform/qt/qt_bridge.h"
#include "platform/peer_makers.h"

namespace platform {
namespace {

// The track shows no selection: the styles that fill the track up to the
// thumb in the highlight colour draw the track with a transparent
// highlight, then tick marks and thumb (with its focus mark) as usual.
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
};

// Translates the slider's pointer, wheel and keys into the control's door
// and shows the control's position. The toolkit slider moves by none of them
// itself: the core decides every step.
class SliderWidget : public QSlider {
 public:
  explicit SliderWidget(TTrackBar& bar) : QSlider(Qt::Horizontal), bar_(bar) {
    style_.setParent(this);
    setStyle(&style_);
  }

  // Shows the control's position, range, steps and tick marks.
  void showValue() {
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
  }

 protected:
  // The keys went to the door already (the peer base); none is the toolkit
  // slider's.
  void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
  void keyReleaseEvent(QKeyEvent* event) override { QWidget::keyReleaseEvent(event); }
  void mousePressEvent(QMouseEvent* event) override {
    TControlInput* input = InputOf(bar_);
    if (event->button() != Qt::LeftButton || !input) return QWidget::mousePressEvent(event);
    const QRect handle = part(QStyle::SC_SliderHandle);
    const int x = event->position().toPoint().x();
    TPart pressed = TPart::Thumb;
    if (x < handle.left()) pressed = TPart::TrackBefore;
    else if (x > handle.right()) pressed = TPart::TrackAfter;
    // A dragged thumb follows the point where it was gripped.
    grip_ = pressed == TPart::Thumb ? x - handle.center().x() : 0;
    pressing_ = true;
    if (pressed == TPart::Thumb) setSliderDown(true);
    input->OnPointerDown(pressed, valueAt(x));
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    TControlInput* input = InputOf(bar_);
    if (!pressing_ || !input) return QWidget::mouseMoveEvent(event);
    input->OnPointerMove(valueAt(event->position().toPoint().x()));
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !pressing_) return QWidget::mouseReleaseEvent(event);
    release();
    event->accept();
  }
  // The press is lost to the system (a box that opened, a grab).
  void hideEvent(QHideEvent* event) override {
    QSlider::hideEvent(event);
    if (pressing_) release();
  }
  // The system's lines per notch of the wheel, notch by notch.
  void wheelEvent(QWheelEvent* event) override {
    TControlInput* input = InputOf(bar_);
    if (!input) return QWidget::wheelEvent(event);
    wheel_ += event->angleDelta().y() ? event->angleDelta().y() : event->angleDelta().x();
    const int notches = wheel_ / QWheelEvent::DefaultDeltasPerStep;
    wheel_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches) input->OnWheel(notches * QApplication::wheelScrollLines());
    event->accept();
  }

 private:
  void release() {
    pressing_ = false;
    setSliderDown(false);
    if (TControlInput* input = InputOf(bar_)) input->OnPointerUp();
  }
  QRect part(QStyle::SubControl control) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, control, this);
  }
  // The position at which the thumb's centre would stand under a column.
  int valueAt(int x) const {
    const QRect groove = part(QStyle::SC_SliderGroove), handle = part(QStyle::SC_SliderHandle);
    const int span = groove.width() - handle.width();
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - grip_ - groove.left() - handle.width() / 2, span);
  }

  TTrackBar& bar_;
  TrackStyle style_;
  bool pressing_ = false;
  int grip_ = 0;   // the pointer's distance from the thumb's centre, as it was gripped
  int wheel_ = 0;  // the part of a notch that has turned
};

class TrackBarPeer : public QtPeer {
 public:
  explicit TrackBarPeer(TTrackBar& bar) : QtPeer(bar, new SliderWidget(bar)) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what == TShown::Value) static_cast<SliderWidget*>(Widget())->showValue();
    return false;
  }
};

}  // namespace

std::unique_ptr<TControlPeer> MakeTrackBarPeer(TTrackBar& bar) { return std::make_unique<TrackBarPeer>(bar); }

}  // namespace platform
