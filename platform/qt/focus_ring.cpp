#include "platform/qt/focus_ring.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>

namespace platform {
namespace {

// 6.9:1 against the window's face (#F0F0F0), 7.9:1 against a field's white.
constexpr QRgb kRingColour = 0x1A4FA0;
constexpr int kRingWidth = 2;

// A focus frame lies just outside the control it follows, above its
// siblings, and is left out of the accessible tree, so it changes neither
// the control's pixels nor what assistive technology reads.
class FocusRing : public QFocusFrame {
 public:
  using QFocusFrame::QFocusFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool highContrast = palette().color(QPalette::Window).lightness() < 128;
    QPen pen(highContrast ? palette().color(QPalette::Highlight) : QColor::fromRgb(kRingColour));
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
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { follow(now); });
  follow(QApplication::focusWidget());
}

}  // namespace platform
