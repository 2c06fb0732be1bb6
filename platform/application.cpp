#include "platform/application.h"

#include <cstdio>

#include "platform/error_box.h"
#include "platform/exceptions.h"
#include "platform/form.h"
#include "platform/format_settings.h"
#include "platform/glyph_source.h"
#include "platform/peer.h"

namespace platform {

TApplication* Application() {
  static TApplication* instance = new TApplication();
  return instance;
}

TApplication::TApplication() : TComponent(nullptr) {
  SetErrorReporter([this](std::exception_ptr error) { HandleException(error); });
}

TApplication::~TApplication() { SetErrorReporter(nullptr); }

void TApplication::Initialize(int& argc, char** argv) {
  Toolkit().Initialize(*this, argc, argv);
  SetGlyphSource([](const TGlyphFont& font, const std::string& text) { return Toolkit().RenderText(font, text); });
  ReadDecimalSeparatorFromSystem();
}

void ReadDecimalSeparatorFromSystem() { SetDecimalSeparator(Toolkit().SystemDecimalSeparator()); }

// A toolkit whose start-up cannot fail in ways of its own starts unguarded.
std::string TToolkit::InitializeGuarded(TApplication& application, int& argc, char** argv) {
  application.Initialize(argc, argv);
  return {};
}

void TApplication::Terminate() { Toolkit().Terminate(); }

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
  Toolkit().NamesChanged(*this);
}

void TApplication::SetVersion(std::string version) {
  version_ = std::move(version);
  Toolkit().NamesChanged(*this);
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
  Toolkit().Run();
}

void TApplication::Shutdown() {
  while (!Components().empty()) delete Components().back();
  mainForm_ = nullptr;
  Toolkit().Shutdown();
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  ReleasePointerCapture();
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
  if (!ShowErrorBox(request, mainForm_)) std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
}

}  // namespace platform
