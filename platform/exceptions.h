#pragma once
// The exception family that handlers raise and the application reports.

#include <stdexcept>
#include <string>

namespace platform {

// Base of every error the program reports in its error box. Its message is
// UTF-8 text shown to the pupil as it stands (plus the closing full stop).
class Exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  virtual ~Exception() = default;
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// Raised to leave a handler silently: the application drops it without a word.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// A text that is not a number of the expected form.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A resource of the program (the window's layout) is missing.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// Replaces every "%s" in a message template with the argument.
std::string FormatMessage(const std::string& pattern, const std::string& argument);

}  // namespace platform
