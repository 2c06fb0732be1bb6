#include "platform/panel.h"

#include <QPainter>
#include <QWidget>

#include "platform/qt_bridge.h"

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

bool bevelFromText(const std::string& text, TBevelCut& cut) {
  if (text == "bvNone") return cut = TBevelCut::bvNone, true;
  if (text == "bvLowered") return cut = TBevelCut::bvLowered, true;
  if (text == "bvRaised") return cut = TBevelCut::bvRaised, true;
  return false;
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetWidget(new PanelWidget(this));
  SetTabStop(false);
}

TRect TPanel::ClientRect() const {
  const int inset = (bevelOuter_ != TBevelCut::bvNone ? bevelWidth_ : 0) +
                    (bevelInner_ != TBevelCut::bvNone ? bevelWidth_ : 0);
  return TRect{inset, inset, Width() - inset, Height() - inset};
}

bool TPanel::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "BevelOuter") return bevelFromText(value.AsText(), bevelOuter_);
  if (name == "BevelInner") return bevelFromText(value.AsText(), bevelInner_);
  if (name == "BevelWidth") return bevelWidth_ = value.AsInt(), true;
  return TWinControl::SetProperty(name, value);
}

}  // namespace platform
