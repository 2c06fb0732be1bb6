/*
 * Keeps the exit code across the application's shutdown, then returns it.
 */
#include "app/shell.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  const int exitCode = app::RunProgram(argc, argv);
  platform::Application()->Shutdown();
  return exitCode;
}
