#pragma once
// The guarded call of an event handler. Every control raises its events
// through Dispatch; what becomes of an error is the reporter's business, which
// the application object installs when it is made.

#include <exception>
#include <functional>
#include <string>

namespace platform {

// What the error box is asked to show; tests may intercept it.
struct TErrorBoxRequest {
  std::string caption;
  std::string text;
  bool lowLevel = false;  // a thrown object that is not an Exception
};

// Receives whatever a handler threw; it must not throw itself.
using TErrorReporter = std::function<void(std::exception_ptr)>;

// Runs one event handler; an error that escapes it goes to the reporter, and
// Dispatch returns normally. Without a reporter the error is written to the
// standard error stream.
void Dispatch(const std::function<void()>& handler) noexcept;

// Installs the reporter (nullptr removes it).
void SetErrorReporter(TErrorReporter reporter);

}  // namespace platform
