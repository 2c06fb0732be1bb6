#include "platform/button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/qt_bridge.h"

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
  SetWidget(new ButtonWidget(this));
  SetTabStop(true);
}

void TButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  auto* button = static_cast<QPushButton*>(Handle());
  button->setText(ToQString(caption_));
  button->setAccessibleName(ToQString(caption_));
}

void TButton::Click() {
  if (OnClick) Application()->Dispatch([this] { OnClick(this); });
}

void TButton::FontChanged() {
  TWinControl::FontChanged();
  // The caption takes the font's colour (the start button's is red).
  SetPaletteColor(Handle(), QPalette::ButtonText, Font().Color);
}

bool TButton::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return SetCaption(value.AsText()), true;
  return TWinControl::SetProperty(name, value);
}

bool TButton::BindEvent(const std::string& event, const std::string& method, TForm& form) {
  if (event != "OnClick") return false;
  OnClick = form.FindMethod<void(TObject*)>(method);
  return static_cast<bool>(OnClick);
}

bool TBitBtn::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Kind") return value.AsText() == "bkCustom";
  return TButton::SetProperty(name, value);
}

}  // namespace platform
