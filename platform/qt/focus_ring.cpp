#include "platform/qt/focus_ring.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>

#include "platform/high_contrast.h"
#include "platform/qt/menu_focus.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// 6.9:1 against the window's face (#F0F0F0), 7.9:1 against a field's white.
constexpr QRgb kRingColour = 0x1A4FA0;
constexpr int kRingWidth = kHighContrastRingWidth;  // the same in either scheme

// A focus frame lies just outside the control it follows, above its
// siblings, and is left out of the accessible tree, so it changes neither
// the control's pixels nor what assistive technology reads.
class FocusRing : public QFocusFrame {
 public:
  using QFocusFrame::QFocusFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // A dark window (a dark desktop palette) has its light highlight.
    const bool darkWindow = palette().color(QPalette::Window).lightness() < 128;
    QPen pen(HighContrast()  ? ToQColor(HighContrastColor(TContrastPart::FocusRing))
             : darkWindow    ? palette().color(QPalette::Highlight)
                             : QColor::fromRgb(kRingColour));
    pen.setWidth(kRingWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(kRingWidth / 2.0, kRingWidth / 2.0, -kRingWidth / 2.0, -kRingWidth / 2.0));
  }
};

QPointer<FocusRing> ring;

void follow(QWidget* focused) {
  // Menus show their own highlighted item.
  const bool shown = focused && focused->window() && focused->window()->windowType() != Qt::Popup &&
                     focused->focusPolicy() != Qt::NoFocus;
  if (!shown) {
    if (ring) ring->setWidget(nullptr);
    return;
  }
  // The ring goes with the parent of the control that it followed last;
  // a new one follows once that parent is gone.
  if (!ring) ring = new FocusRing;
  ring->setWidget(focused);
}

}  // namespace

void ShowFocusRing() {
  static bool following = false;
  if (following || !qApp) return;
  following = true;
  KeepFocusAcrossMenus();
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { follow(now); });
  follow(QApplication::focusWidget());
}

}  // namespace platform
