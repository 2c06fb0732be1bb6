// The desktop binding of TButton: a QPushButton whose keys go to the
// button's door first (the peer base: Enter clicks there), and whose own
// click (the mouse, Space) is the button's Press.
#include "platform/button.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/high_contrast.h"
#include "platform/qt/handle.h"
#include "platform/qt/outline.h"
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(TButton& button) : button_(button) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
      if (TControlInput* input = InputOf(button_)) input->OnAction(TAccessibleAction::Press, 0.0);
    });
  }

 protected:
  // In high contrast the frame takes the table's border colour, as the
  // fields' frames do; otherwise the style paints the button as it is.
  void paintEvent(QPaintEvent* event) override {
    if (!HighContrast()) return QPushButton::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    DarkenOutline(option.palette);
    painter.drawControl(QStyle::CE_PushButton, option);
  }

 private:
  TButton& button_;
};

class ButtonPeer : public QtPeer {
 public:
  explicit ButtonPeer(TButton& button) : QtPeer(button, new ButtonWidget(button)), button_(button) {}

 protected:
  bool ShowOwn(TShown what) override {
    auto* widget = static_cast<QPushButton*>(Widget());
    if (what == TShown::Text) widget->setText(ToQString(button_.Caption()));
    // The caption takes the font's colour (the start button's is red).
    if (what == TShown::Font) SetPaletteColor(widget, QPalette::ButtonText, button_.Font().Color);
    return false;
  }

 private:
  TButton& button_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeButtonPeer(TButton& button) { return std::make_unique<ButtonPeer>(button); }

}  // namespace platform
