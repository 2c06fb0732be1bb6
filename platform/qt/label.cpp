// The desktop binding of TLabel: a widget that paints its one line itself.
#include "platform/label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(TLabel* label) : label_(label) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(label_->Color()));
    painter.setFont(font());
    painter.setPen(ToQColor(label_->Font().Color));
    painter.setClipRect(rect());
    // One line from the top-left corner; the right edge cuts what is longer.
    painter.drawText(QPoint(0, QFontMetrics(font()).ascent()), ToQString(label_->Caption()));
  }

 private:
  TLabel* label_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeLabelPeer(TLabel& label) {
  auto peer = std::make_unique<QtPeer>(label, new LabelWidget(&label));
  RegisterAccessible(peer->Widget(), &label);
  return peer;
}

}  // namespace platform
