// The desktop binding of TForm: a top-level scroll area around the client
// widget in which the form's controls stand.
#include "platform/form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// The outer size counts the frame, which is known only once the window
// manager has decorated the window; until then the frame counts as none.
void adjustOuterSize(const TForm& form, QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QSize margins = frame.size() - window->geometry().size();
  const QSize client(form.OuterWidth() - margins.width(), form.OuterHeight() - margins.height());
  if (client.isValid() && window->size() != client && !window->isMaximized() && !window->isMinimized())
    window->resize(client);
}

// The client area: paints the form's colour and opens the form's context
// menu for every right click that no control inside took for itself.
class FormClient : public QWidget {
 public:
  explicit FormClient(TForm* form) : form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(form_->Color()));
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    form_->OpenContextMenu(event->globalPos().x(), event->globalPos().y());
    event->accept();
  }

 private:
  TForm* form_;
};

// The top-level window; its scroll area supplies the scroll bars that a
// client area smaller than the layout needs.
class FormWindow : public QScrollArea {
 public:
  explicit FormWindow(TForm* form) : form_(form) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QScrollArea::showEvent(event);
    // Settle the frame once the window manager has had its say.
    QTimer::singleShot(0, this, [this] { adjustOuterSize(*form_, this); });
  }
  bool event(QEvent* event) override {
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::WindowActivate) placeFirstFocus();
    return handled;
  }

 private:
  // The first activation gives the focus to the first control in tab order,
  // unless a control of the window already has it.
  void placeFirstFocus() {
    if (focusPlaced_) return;
    focusPlaced_ = true;
    if (QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())) return;
    const std::vector<TWinControl*> stops = form_->TabStops();
    if (!stops.empty()) WidgetOf(*stops.front())->setFocus(Qt::ActiveWindowFocusReason);
  }

  TForm* form_;
  bool focusPlaced_ = false;
};

FormWindow* windowOf(const TForm& form) { return static_cast<FormWindow*>(WidgetOf(form)); }

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  auto* window = new FormWindow(this);
  auto* client = new FormClient(this);
  window->setWidget(client);
  SetPeer(new TControlPeer(window, client));
  SetColor(clBtnFace);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  windowOf(*this)->setWindowTitle(ToQString(caption_));
}

void TForm::peerLoaded() {
  const TPoint extent = LayoutExtent();
  ClientWidgetOf(*this)->setMinimumSize(extent.x, extent.y);
  // Tab cycles through the controls that take the focus in tab order.
  const std::vector<TWinControl*> stops = TabStops();
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) QWidget::setTabOrder(WidgetOf(*stops[i]), WidgetOf(*stops[i + 1]));
  windowOf(*this)->resize(outerWidth_, outerHeight_);
}

void TForm::Show() {
  FormWindow* window = windowOf(*this);
  adjustOuterSize(*this, window);
  if (position_ == TPosition::poScreenCenter) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, outerWidth_, outerHeight_);
    window->move(area.x() + std::max(0, (area.width() - outerWidth_) / 2),
                 area.y() + std::max(0, (area.height() - outerHeight_) / 2));
  } else {
    window->move(Left(), Top());
  }
  window->show();
}

void TForm::ShowMaximized() { windowOf(*this)->showMaximized(); }

void TForm::Close() { windowOf(*this)->close(); }

bool TForm::Visible() const { return windowOf(*this)->isVisible(); }

}  // namespace platform
