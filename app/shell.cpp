#include "app/shell.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/peer.h"
#include "platform/start_up.h"
#include "ui/unit1.h"

namespace app {
namespace {
int refuse(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 2;
}
}  // namespace

int RunProgram(int argc, char** argv, const ShellOptions& options) {
  // The checks before the toolkit starts allocate too (the names of the
  // display and of the platform): a limit that stops them is the same
  // shortage as the one the memory check finds.
  try {
    if (!platform::EnoughMemoryToStart()) return refuse(platform::OutOfMemoryMessage());
    if (const std::string line = platform::Toolkit().NoDisplayMessage(argc, argv); !line.empty()) return refuse(line);
    if (!platform::EnoughFileDescriptorsToStart()) return refuse(platform::TooFewFileDescriptorsMessage());
  } catch (const std::bad_alloc&) {
    return refuse(platform::OutOfMemoryMessage());
  }
  platform::TApplication& application = *platform::Application();
  int exitCode = 0;
  try {
    try {
      application.SetVersion(VELMORA_VERSION);
      if (const std::string line = platform::Toolkit().InitializeGuarded(application, argc, argv); !line.empty())
        return refuse(line);
      application.SetTitle("Velmora");
      if (options.beforeCreate) options.beforeCreate();
      application.CreateForm(ui::Form1);
      if (options.runMessageLoop) application.Run();
    } catch (const platform::Exception&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      // A thrown object of another kind is reported as an error without text.
      throw platform::Exception("");
    }
  } catch (const platform::Exception& error) {
    application.ShowException(error);
    exitCode = 1;
  } catch (const std::bad_alloc&) {
    // The box would need memory too; the line on stderr does not.
    return refuse(platform::OutOfMemoryMessage());
  }
  return exitCode;
}

}  // namespace app
