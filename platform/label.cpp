#include "platform/label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/qt_bridge.h"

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

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetWidget(new LabelWidget(this));
  Handle()->setAccessibleName(QString());
  SetParentColor(true);
}

void TLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Handle()->setAccessibleName(ToQString(caption_));
  adjustSize();
  nameFocusControl();
  Handle()->update();
}

bool TLabel::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return SetCaption(value.AsText()), true;
  if (name == "AutoSize") {
    autoSize_ = value.AsBool();
    adjustSize();
    return true;
  }
  if (name == "WordWrap") return !value.AsBool();
  if (name == "Alignment") return value.AsText() == "taLeftJustify";
  return TControl::SetProperty(name, value);
}

bool TLabel::SetReference(const std::string& name, TComponent* component) {
  if (name != "FocusControl") return false;
  focusControl_ = dynamic_cast<TWinControl*>(component);
  nameFocusControl();
  return focusControl_ != nullptr;
}

void TLabel::nameFocusControl() {
  if (focusControl_ && focusControl_->Handle()) focusControl_->Handle()->setAccessibleName(ToQString(caption_));
}

void TLabel::Loaded() {
  TControl::Loaded();
  adjustSize();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  adjustSize();
}

void TLabel::adjustSize() {
  // Measured once the layout has set caption and font, not once per property.
  if (!autoSize_ || Loading()) return;
  const QFontMetrics metrics(ToQFont(Font()));
  const int width = caption_.empty() ? Width() : metrics.horizontalAdvance(ToQString(caption_));
  const int height = metrics.height();
  if (width != Width() || height != Height()) SetBounds(Left(), Top(), width, height);
}

}  // namespace platform
