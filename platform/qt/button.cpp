// The desktop binding of TButton: a QPushButton that clicks on Enter too.
#include "platform/button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(TButton* button) : button_(button) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { button_->Click(); });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
      button_->Click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }

 private:
  TButton* button_;
};

}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetPeer(new TControlPeer(new ButtonWidget(this)));
  SetTabStop(true);
}

void TButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  auto* button = WidgetAs<QPushButton>(*this);
  button->setText(ToQString(caption_));
  button->setAccessibleName(ToQString(caption_));
}

void TButton::FontChanged() {
  TWinControl::FontChanged();
  // The caption takes the font's colour (the start button's is red).
  SetPaletteColor(WidgetOf(*this), QPalette::ButtonText, Font().Color);
}

}  // namespace platform
