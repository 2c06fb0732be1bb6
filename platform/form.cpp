#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/form_reader.h"
#include "platform/popup_menu.h"
#include "platform/property_values.h"
#include "platform/qt_bridge.h"
#include "platform/resources.h"

namespace platform {

// The client area: paints the form's colour and opens the form's context
// menu for every right click that no control inside took for itself.
class FormClient : public QWidget {
 public:
  FormClient(TForm* form) : form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(form_->Color()));
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    form_->openContextMenu(event->globalPos().x(), event->globalPos().y());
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
    form_->windowShown();
  }
  bool event(QEvent* event) override {
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::WindowActivate) form_->windowActivated();
    return handled;
  }

 private:
  TForm* form_;
};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  window_ = new FormWindow(this);
  client_ = new FormClient(this);
  window_->setWidget(client_);
  SetWidget(window_);
  SetColor(clBtnFace);
}

TForm::~TForm() {
  if (onDestroyed_) onDestroyed_();
}

QWidget* TForm::ClientWidget() const { return client_; }

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  window_->setWindowTitle(ToQString(caption_));
}

bool TForm::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (name == "Caption") return SetCaption(value.AsText()), true;
  if (name == "Width") return outerWidth_ = value.AsInt(), true;
  if (name == "Height") return outerHeight_ = value.AsInt(), true;
  if (name == "Left" || name == "Top") return TControl::SetProperty(name, value);
  if (name == "Position") {
    if (value.AsText() == "poScreenCenter") position_ = TPosition::poScreenCenter;
    else if (value.AsText() == "poDesigned") position_ = TPosition::poDesigned;
    else return false;
    return true;
  }
  // The layout was stated for 96 pixels per inch and a form text height of
  // 12 pixels; Qt scales logical pixels for other screens by itself.
  if (name == "PixelsPerInch" || name == "TextHeight" || name == "OldCreateOrder") return true;
  return TWinControl::SetProperty(name, value);
}

bool TForm::BindEvent(const std::string& event, const std::string& method, TForm& form) {
  if (event != "OnCreate") return false;
  onCreate_ = form.FindMethod<void(TObject*)>(method);
  return static_cast<bool>(onCreate_);
}

bool TForm::SetReference(const std::string& name, TComponent* component) {
  auto* menu = dynamic_cast<TPopupMenu*>(component);
  if (name != "PopupMenu" || !menu) return false;
  SetPopupMenu(menu);
  return true;
}

bool TForm::BindField(const std::string& name, TComponent* component) {
  auto it = fields_.find(name);
  if (it == fields_.end()) return true;
  return bound_[name] = it->second(component);
}

std::vector<std::string> TForm::UnboundFields() const {
  std::vector<std::string> names;
  for (const auto& [name, bind] : fields_)
    if (auto it = bound_.find(name); it == bound_.end() || !it->second) names.push_back(name);
  return names;
}

void TForm::LoadLayout(const std::string& resourceName, const std::string& className) {
  const std::optional<std::string> text = FindResource(resourceName);
  if (!text) throw EResNotFound(FormatMessage("%s リソースが見つかりません", className));
  ReadLayout(*text, *this);
}

void TForm::Loaded() {
  TWinControl::Loaded();
  const TPoint extent = LayoutExtent();
  client_->setMinimumSize(extent.x, extent.y);
  // Tab cycles through the controls that take the focus in tab order.
  const std::vector<TWinControl*> stops = TabStops();
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) QWidget::setTabOrder(stops[i]->Handle(), stops[i + 1]->Handle());
  window_->resize(outerWidth_, outerHeight_);
}

TPoint TForm::LayoutExtent() const {
  TPoint extent{};
  for (TControl* c : Controls()) {
    extent.x = std::max(extent.x, c->BoundsRect().Right);
    extent.y = std::max(extent.y, c->BoundsRect().Bottom);
  }
  return extent;
}

void TForm::DoCreate() {
  if (onCreate_) Application()->Dispatch([this] { onCreate_(this); });
}

void TForm::adjustOuterSize() {
  // The outer size counts the frame, which is known only once the window
  // manager has decorated the window; until then the frame counts as none.
  const QRect frame = window_->frameGeometry();
  const QSize margins = frame.size() - window_->geometry().size();
  const QSize client(outerWidth_ - margins.width(), outerHeight_ - margins.height());
  if (client.isValid() && window_->size() != client && !window_->isMaximized() && !window_->isMinimized())
    window_->resize(client);
}

void TForm::Show() {
  adjustOuterSize();
  if (position_ == TPosition::poScreenCenter) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, outerWidth_, outerHeight_);
    window_->move(area.x() + std::max(0, (area.width() - outerWidth_) / 2),
                  area.y() + std::max(0, (area.height() - outerHeight_) / 2));
  } else {
    window_->move(Left(), Top());
  }
  window_->show();
}

void TForm::ShowMaximized() { window_->showMaximized(); }
void TForm::ShowMinimized() { window_->showMinimized(); }

void TForm::Close() { window_->close(); }

bool TForm::Visible() const { return window_->isVisible(); }

void TForm::windowShown() {
  // Settle the frame once the window manager has had its say.
  QTimer::singleShot(0, window_, [this] { adjustOuterSize(); });
}

void TForm::windowActivated() {
  if (focusPlaced_) return;
  focusPlaced_ = true;
  if (QApplication::focusWidget() && window_->isAncestorOf(QApplication::focusWidget())) return;
  const std::vector<TWinControl*> stops = TabStops();
  if (!stops.empty()) stops.front()->Handle()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::openContextMenu(int globalX, int globalY) {
  if (TPopupMenu* menu = PopupMenu()) menu->Popup(globalX, globalY);
}

}  // namespace platform
