#pragma once
// The application object: start-up, the title, the main form, the message
// loop, and the one place where every error of an event handler is reported.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"

class QApplication;

namespace platform {

class Exception;
class TForm;

// What the error box is asked to show; tests may intercept it.
struct TErrorBoxRequest {
  std::string caption;
  std::string text;
  bool lowLevel = false;  // a thrown object that is not an Exception
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Brings up the toolkit (a QApplication, unless one exists), the window's
  // fonts, the locale's number format and the application's icon, the group
  // of images under the resource MAINICON.
  void Initialize(int& argc, char** argv);

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  const std::string& Version() const { return version_; }
  void SetVersion(std::string version);

  // Makes a form owned by the application; the first one becomes the main
  // form. Raises the form's OnCreate through the guarded dispatch.
  template <class Form>
  void CreateForm(Form*& reference) {
    reference = nullptr;
    auto* form = new Form(this);
    reference = form;
    registerForm(form);
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and dispatches messages until it closes.
  void Run();
  // Handles the messages that are waiting, then returns.
  void ProcessMessages();
  void Terminate();
  // Destroys the forms and, when Initialize made it, the toolkit.
  void Shutdown();

  // Runs one event handler: an EAbort is dropped, an Exception goes to the
  // error box, anything else to the low-level error box; never throws.
  void Dispatch(const std::function<void()>& handler) noexcept;
  // The default handler for an exception that escaped an event handler.
  void HandleException(std::exception_ptr error) noexcept;
  // The error box for an exception: its message with a closing full stop.
  void ShowException(const Exception& error);

  // Tests replace the modal box with a recorder; nullptr restores the box.
  void SetErrorBoxPresenter(std::function<void(const TErrorBoxRequest&)> presenter);

 private:
  void registerForm(TForm* form);
  void presentErrorBox(const TErrorBoxRequest& request);

  std::string title_;
  std::string version_;
  TForm* mainForm_ = nullptr;
  std::unique_ptr<QApplication> ownedQt_;
  std::function<void(const TErrorBoxRequest&)> presenter_;
};

// The one application object of the process (made on first use).
TApplication* Application();

// The error box's text for a message: a full stop is appended when the last
// character sorts after the full stop.
std::string ErrorBoxText(const std::string& message);

// Where the images of the application's icon are kept, one file per size.
inline constexpr const char* kMainIconResource = ":/icons/MAINICON";

// The caption of the box for thrown objects that are not an Exception.
inline constexpr const char* kLowLevelErrorCaption = "アプリケーション エラー";

}  // namespace platform
