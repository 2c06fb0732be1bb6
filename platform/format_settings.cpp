#include "platform/format_settings.h"

#include <QLocale>

namespace platform {
namespace {
std::string& separator() {
  static std::string value = ".";
  return value;
}
}  // namespace

const std::string& DecimalSeparator() { return separator(); }

void SetDecimalSeparator(std::string value) { separator() = value.empty() ? std::string(".") : std::move(value); }

void ReadDecimalSeparatorFromSystem() { SetDecimalSeparator(QLocale::system().decimalPoint().toStdString()); }

}  // namespace platform
