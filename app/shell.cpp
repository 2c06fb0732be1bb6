#include "app/shell.h"

#include <cstdio>

#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/start_up.h"
#include "ui/unit1.h"

namespace app {

const char* NoDisplayMessage() { return platform::NoDisplayMessage(); }

int RunProgram(int argc, char** argv, const ShellOptions& options) {
  if (*NoDisplayMessage()) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage());
    return 2;
  }
  platform::TApplication& application = *platform::Application();
  int exitCode = 0;
  try {
    try {
      application.SetVersion(VELMORA_VERSION);
      platform::InitializeWithoutToolkitAbort(application, argc, argv);
      application.SetTitle("Velmora");
      if (options.beforeCreate) options.beforeCreate();
      application.CreateForm(ui::Form1);
      if (options.runMessageLoop) application.Run();
    } catch (const platform::Exception&) {
      throw;
    } catch (...) {
      // A thrown object of another kind is reported as an error without text.
      throw platform::Exception("");
    }
  } catch (const platform::Exception& error) {
    application.ShowException(error);
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace app
