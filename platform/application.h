#pragma once
// The application object: start-up, the title, the main form, the message
// loop, and the one place where every error of an event handler is reported.

#include <exception>
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/dispatch.h"

namespace platform {

class Exception;
class TForm;

class TApplication : public TComponent {
 public:
  // Installs the application's error handling as the reporter of Dispatch.
  TApplication();
  ~TApplication() override;

  // Brings up the toolkit (unless the program did already), the window's
  // fonts, the locale's number format, the canvas' glyphs and the
  // application's icon, the group of images among the resources named
  // MAINICON_<size>.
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
  void Terminate();
  // Destroys the forms and, when Initialize brought it up, the toolkit.
  void Shutdown();

  // The handler for an exception that escaped an event handler (Dispatch,
  // platform/dispatch.h): an EAbort is dropped, an Exception goes to the
  // error box, anything else to the low-level error box; never throws.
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
  std::function<void(const TErrorBoxRequest&)> presenter_;
};

// The one application object of the process (made on first use).
TApplication* Application();

}  // namespace platform
