/*
 * Runs event handlers behind a catch-all and passes what escapes to one program-wide reporter, or
 * to standard error while none is installed.
 */
#include "platform/dispatch.h"

#include <cstdio>
#include <exception>

#include "platform/exceptions.h"

namespace platform {
namespace {

TErrorReporter& reporter() {
  static TErrorReporter installed;
  return installed;
}

void writeToStandardError(std::exception_ptr error) noexcept {
  try {
    // Rethrowing recovers the type; EAbort is caught before its base Exception, or it would be
    // printed.
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown error\n");
  }
}

}  // namespace

void Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    // A reporter that throws ends the program, as Dispatch is noexcept.
    if (reporter()) reporter()(std::current_exception());
    else writeToStandardError(std::current_exception());
  }
}

void SetErrorReporter(TErrorReporter installed) { reporter() = std::move(installed); }

}  // namespace platform
