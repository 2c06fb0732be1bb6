// The desktop binding of TPanel: a widget that paints its colour and bevels.
#include "platform/panel.h"

#include <QPainter>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// The edge colours of a raised or lowered bevel: light above and left, dark
// below and right (swapped when lowered).
const QColor kHighlight(255, 255, 255);
const QColor kShadow(160, 160, 160);

class PanelWidget : public QWidget {
 public:
  explicit PanelWidget(TPanel* panel) : panel_(panel) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(panel_->Color()));
    QRect r = rect();
    for (TBevelCut cut : {panel_->BevelOuter(), panel_->BevelInner()}) {
      if (cut == TBevelCut::bvNone) continue;
      const QColor& topLeft = cut == TBevelCut::bvRaised ? kHighlight : kShadow;
      const QColor& bottomRight = cut == TBevelCut::bvRaised ? kShadow : kHighlight;
      for (int i = 0; i < panel_->BevelWidth(); ++i) {
        painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
      }
    }
  }

 private:
  TPanel* panel_;
};

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TControlPeer(new PanelWidget(this)));
  RegisterAccessible(WidgetOf(*this), this);
  SetTabStop(false);
}

}  // namespace platform
