// The desktop binding of TForm: a top-level scroll area around the client
// widget in which the form's controls stand.
#include "platform/form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "platform/qt/accessibility.h"
#include "platform/qt/handle.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// The part of the screen that windows may take: without the desktop's panels.
QRect workArea(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The outer size that the window starts at: the layout's, or the work area's
// where that is smaller, so that the layout's scroll bars show. Where the
// work area cuts one side only, the window takes the room for that side's
// scroll bar across as well, as far as the work area has it, so that the bar
// does not in turn hide a strip of the layout and bring the other bar.
QSize startSize(const TForm& form, const QWidget* window) {
  const QSize layout(form.OuterWidth(), form.OuterHeight());
  const QRect area = workArea(window);
  if (area.isEmpty()) return layout;
  QSize size = layout.boundedTo(area.size());
  const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
  const bool heightCut = size.height() < layout.height(), widthCut = size.width() < layout.width();
  if (heightCut && !widthCut) size.setWidth(std::min(area.width(), layout.width() + bar));
  if (widthCut && !heightCut) size.setHeight(std::min(area.height(), layout.height() + bar));
  return size;
}

// Centred in the work area (never above or left of it), or where the layout
// puts it.
void place(const TForm& form, QWidget* window) {
  if (form.Position() != TPosition::poScreenCenter) return window->move(form.Left(), form.Top());
  const QRect area = workArea(window);
  const QSize outer = startSize(form, window);
  window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
               area.y() + std::max(0, (area.height() - outer.height()) / 2));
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
    // A screen reader lists the bars also while they are hidden: each says
    // which way it scrolls.
    verticalScrollBar()->setAccessibleName(QStringLiteral("縦スクロールバー"));
    horizontalScrollBar()->setAccessibleName(QStringLiteral("横スクロールバー"));
  }

  // The outer size counts the frame, which is known only once the window
  // manager has decorated the window; until then the frame counts as none.
  // The window is sized again whenever the frame turns out other than the
  // one it was sized for (a manager that reports it late, or starts late),
  // never for a size that the user chose.
  void adjustOuterSize() {
    if (isMaximized() || isMinimized() || isFullScreen()) return;
    const QSize margins = frameGeometry().size() - geometry().size();
    if (margins == sizedFor_) return;
    const bool late = sizedFor_.isValid();
    sizedFor_ = margins;
    const QSize client = startSize(*form_, this) - margins;
    if (client.isValid() && size() != client) resize(client);
    if (late) place(*form_, this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QScrollArea::showEvent(event);
    // Settle the frame once the window manager has had its say.
    QTimer::singleShot(0, this, [this] { adjustOuterSize(); });
  }
  bool event(QEvent* event) override {
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::WindowActivate) placeFirstFocus();
    // A window manager that frames the window moves the client into the
    // frame: the frame's size is known from then on.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) adjustOuterSize();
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
  QSize sizedFor_{-1, -1};  // the frame's size that the window was sized for
};

FormWindow* windowOf(const TForm& form) { return static_cast<FormWindow*>(WidgetOf(form)); }

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  auto* window = new FormWindow(this);
  auto* client = new FormClient(this);
  window->setWidget(client);
  SetPeer(new TControlPeer(window, client));
  RegisterAccessible(window, this);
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
  window->adjustOuterSize();
  place(*this, window);
  window->show();
}

void TForm::ShowMaximized() { windowOf(*this)->showMaximized(); }

void TForm::Close() { windowOf(*this)->close(); }

bool TForm::Visible() const { return windowOf(*this)->isVisible(); }

}  // namespace platform
