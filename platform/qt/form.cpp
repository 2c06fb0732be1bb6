// The desktop binding of TForm: a top-level scroll area around the client
// widget in which the form's controls stand.
#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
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
#include "platform/peer_makers.h"
#include "platform/qt/qt_bridge.h"
#include "platform/timer.h"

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
// puts it. On Wayland a window has no say in its place (the protocol carries
// no position for it): the compositor places it, and a position asked of Qt
// would only be a place that Qt believes in and the screen does not show.
void place(const TForm& form, QWidget* window) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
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
    if (TControlInput* input = InputOf(*form_)) input->OnContextMenu(event->globalPos().x(), event->globalPos().y());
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
    QTimer::singleShot(0, this, [this] {
      if (InputOf(*form_)) adjustOuterSize();
    });
  }
  bool event(QEvent* event) override {
    const bool handled = QScrollArea::event(event);
    TControlInput* input = InputOf(*form_);
    if (!input) return handled;
    if (event->type() == QEvent::WindowActivate) input->OnActivate();
    // A window manager that frames the window moves the client into the
    // frame: the frame's size is known from then on.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) adjustOuterSize();
    return handled;
  }
  // Qt moves the focus on by itself only where the focused widget goes (the
  // Tab key is the core's: platform/qt/controls.cpp): the form's tab order
  // holds then too.
  bool focusNextPrevChild(bool next) override {
    if (!InputOf(*form_) || !form_->FocusNext(!next)) return QScrollArea::focusNextPrevChild(next);
    return true;
  }
  void closeEvent(QCloseEvent* event) override {
    QScrollArea::closeEvent(event);
    if (TControlInput* input = InputOf(*form_); input && event->isAccepted()) input->OnClose();
  }

 public:
  // The scroll area shows the control that Tab gave the focus to. While a
  // run goes the ball comes first: the control is shown as far as the ball
  // stays in view.
  void ShowKeyboardFocus(QWidget* focused) {
    if (!InputOf(*form_)) return;
    ensureWidgetVisible(focused);
    if (runGoing()) showFollowed();
  }

  // Where the window is smaller than the layout, the part of the picture
  // that a redraw changed while a run goes (the ball's boxes before and
  // after the tick) is scrolled into view, whichever control has the
  // focus. The run's closing picture is drawn once the timer has stopped:
  // the first change after the run is followed as well.
  void FollowPictureChange(QWidget* picture, const QRect& changed) {
    const bool going = InputOf(*form_) && runGoing();
    const bool follow = going || followingRun_;
    followingRun_ = going;
    if (!follow || !widget() || !widget()->isAncestorOf(picture)) return;
    followed_ = QRect(picture->mapTo(widget(), changed.topLeft()), changed.size());
    showFollowed();
  }

 private:
  bool runGoing() const {
    for (const TComponent* component : form_->Components())
      if (const auto* timer = dynamic_cast<const TTimer*>(component); timer && timer->Enabled()) return true;
    return false;
  }
  // Scrolls each way as little as shows the followed area, where it fits.
  void showFollowed() {
    if (followed_.isEmpty()) return;
    constexpr int margin = 4;
    const auto show = [](QScrollBar* bar, int from, int to, int view) {
      if (bar->maximum() <= bar->minimum() || to - from + 2 * margin > view) return;
      if (from - margin < bar->value()) bar->setValue(from - margin);
      else if (to + margin > bar->value() + view) bar->setValue(to + margin - view);
    };
    show(horizontalScrollBar(), followed_.left(), followed_.right() + 1, viewport()->width());
    show(verticalScrollBar(), followed_.top(), followed_.bottom() + 1, viewport()->height());
  }

  TForm* form_;
  QSize sizedFor_{-1, -1};  // the frame's size that the window was sized for
  QRect followed_;           // the picture's last change during a run, in client coordinates
  bool followingRun_ = false;
};

class FormPeer : public QtPeer {
 public:
  FormPeer(TForm& form, FormWindow* window, FormClient* client) : QtPeer(form, window, client), form_(form) {
    window->setWidget(client);
  }

 protected:
  bool ShowOwn(TShown what) override {
    auto* window = static_cast<FormWindow*>(Widget());
    switch (what) {
      case TShown::Text: window->setWindowTitle(ToQString(form_.Caption())); return true;
      case TShown::Color: Client()->update(); return true;
      case TShown::Layout: {
        const TPoint extent = form_.LayoutExtent();
        Client()->setMinimumSize(extent.x, extent.y);
        // Qt's own focus chain in the same order, for what walks it (its
        // accessibility); Tab itself goes to the form (focusNextPrevChild).
        const std::vector<TWinControl*> stops = form_.TabStops();
        for (std::size_t i = 0; i + 1 < stops.size(); ++i)
          QWidget::setTabOrder(WidgetOf(*stops[i]), WidgetOf(*stops[i + 1]));
        window->resize(form_.OuterWidth(), form_.OuterHeight());
        return true;
      }
      case TShown::Visible:
        if (!form_.Visible()) {
          window->close();
          return true;
        }
        window->adjustOuterSize();
        place(form_, window);
        window->show();
        return true;
      case TShown::Maximized: window->showMaximized(); return true;
      default: return false;
    }
  }

 private:
  TForm& form_;
};

}  // namespace

void ShowKeyboardFocus(QWidget* focused) {
  if (auto* window = dynamic_cast<FormWindow*>(focused->window())) window->ShowKeyboardFocus(focused);
}

void FollowPictureChange(QWidget* picture, const QRect& changed) {
  if (auto* window = dynamic_cast<FormWindow*>(picture->window())) window->FollowPictureChange(picture, changed);
}

std::unique_ptr<TControlPeer> MakeFormPeer(TForm& form) {
  auto* window = new FormWindow(&form);
  auto peer = std::make_unique<FormPeer>(form, window, new FormClient(&form));
  RegisterAccessible(window, &form);
  return peer;
}

}  // namespace platform
