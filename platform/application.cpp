#include "platform/application.h"

#include <QApplication>
#include <QDirIterator>
#include <QEvent>
#include <QIcon>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/error_box.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/format_settings.h"
#include "platform/qt_bridge.h"

namespace platform {
namespace {

// Re-reads the decimal separator whenever the system announces a change of
// its locale settings.
class LocaleWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange && watched == qApp) ReadDecimalSeparatorFromSystem();
    return false;
  }
};

// Every image of the group, so that each place (title bar, task bar, menus)
// picks the size that suits it.
QIcon mainIcon() {
  QIcon icon;
  QDirIterator images(QString::fromUtf8(kMainIconResource), QDir::Files);
  while (images.hasNext()) icon.addFile(images.next());
  return icon;
}

}  // namespace

std::string ErrorBoxText(const std::string& message) {
  // Every byte of a multi-byte character is above 0x7F, so comparing the last
  // byte decides for the last character as a whole.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
    return message + ".";
  return message;
}

TApplication* Application() {
  static TApplication* instance = new TApplication();
  return instance;
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) ownedQt_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(ToQString(title_.empty() ? std::string("velmora") : title_));
  // The desktop entry has the same name; the session finds the icon by it.
  QGuiApplication::setDesktopFileName(QApplication::applicationName().toLower());
  if (!version_.empty()) QApplication::setApplicationVersion(ToQString(version_));
  const QIcon icon = mainIcon();
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  InstallFontSubstitutions();
  ReadDecimalSeparatorFromSystem();
  qApp->installEventFilter(new LocaleWatcher(qApp));
}

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
  if (QApplication::instance()) QApplication::setApplicationDisplayName(ToQString(title_));
}

void TApplication::SetVersion(std::string version) {
  version_ = std::move(version);
  if (QApplication::instance()) QApplication::setApplicationVersion(ToQString(version_));
}

void TApplication::registerForm(TForm* form) {
  if (!mainForm_) mainForm_ = form;
  form->SetOnDestroyed([this, form] {
    if (mainForm_ == form) mainForm_ = nullptr;
  });
  form->DoCreate();
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::Shutdown() {
  while (!Components().empty()) delete Components().back();
  mainForm_ = nullptr;
  ownedQt_.reset();
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  // A control that holds the mouse would keep it while the box is open.
  if (QApplication::instance())
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  try {
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      ShowException(e);
    } catch (const std::exception& e) {
      presentErrorBox({kLowLevelErrorCaption, e.what(), true});
    } catch (...) {
      presentErrorBox({kLowLevelErrorCaption, "", true});
    }
  } catch (...) {
    // The box itself failed (no memory); nothing sensible is left to show.
  }
}

void TApplication::ShowException(const Exception& error) {
  presentErrorBox({title_, ErrorBoxText(error.Message()), false});
}

void TApplication::SetErrorBoxPresenter(std::function<void(const TErrorBoxRequest&)> presenter) {
  presenter_ = std::move(presenter);
}

void TApplication::presentErrorBox(const TErrorBoxRequest& request) {
  if (presenter_) return presenter_(request);
  if (!QApplication::instance()) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return;
  }
  ShowErrorBox(request, mainForm_ ? mainForm_->Handle() : nullptr);
}

}  // namespace platform
