// The desktop binding of TPanel: a widget that paints its colour and the
// panel's bevel rings.
#include "platform/panel.h"

#include <QPainter>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// Reads the panel's colour and bevel rings afresh at each paint and keeps no copy, so a change in
// the panel shows only once the widget is painted again.
class PanelWidget : public QWidget {
 public:
  // Qt then skips erasing the background, so paintEvent must cover the whole rectangle itself.
  explicit PanelWidget(TPanel& panel) : panel_(panel) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(panel_.Color()));
    for (const TBevelRing& ring : panel_.BevelRings()) {
      const QRect r = rect().adjusted(ring.inset, ring.inset, -ring.inset, -ring.inset);
      const QColor topLeft = ToQColor(ring.topLeft), bottomRight = ToQColor(ring.bottomRight);
      // The top and left strips stop one pixel short, leaving the top right and bottom left
      // corners to bottomRight: in a ring 10 wide, topLeft covers x 0 to 8.
      painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
      painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
      painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
      painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
  }

 private:
  TPanel& panel_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakePanelPeer(TPanel& panel) {
  auto peer = std::make_unique<QtPeer>(panel, new PanelWidget(panel));
  RegisterAccessible(peer->Widget(), &panel);
  return peer;
}

}  // namespace platform
