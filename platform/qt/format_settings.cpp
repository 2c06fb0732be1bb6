// The desktop binding's decimal separator: the one of the system's numeric
// locale, as the C library defines it (LC_ALL, LC_NUMERIC, LANG), the same
// source as every other program of the session that prints numbers. Qt's
// own locale data is not asked: for some locales it gives a separator that
// goes with other digits than the ASCII ones the program writes (Arabic's
// "٫" where the C library's ar_EG says "."), and a locale that the system
// does not have would be used by Qt all the same.
#include "platform/qt/toolkit.h"

#include <langinfo.h>

#include <QString>
#include <cstring>
#include <cwchar>

namespace platform {
namespace {

// The radix character of the process's numeric locale in UTF-8, or empty
// when it names none. Qt sets the process's locale from the environment as
// it starts (setlocale(LC_ALL, "")), as every C program of the session does;
// a locale that the system does not have leaves the C locale's full stop.
// (Not newlocale: it would read the environment anew on each call, but
// keeps the search path it builds from LOCPATH and never frees it.)
std::string numericLocaleSeparator() {
  const char* radix = nl_langinfo(RADIXCHAR);
  if (!radix || !*radix) return {};
  // The text is in the locale's own character set.
  wchar_t character = 0;
  std::mbstate_t state{};
  const std::size_t length = std::strlen(radix);
  const std::size_t read = std::mbrtowc(&character, radix, length, &state);
  if (read == 0 || read > length) return {};  // (size_t)-1 and -2 too: not a character
  return QString::fromWCharArray(&character, 1).toStdString();
}

}  // namespace

std::string QtToolkit::SystemDecimalSeparator() { return numericLocaleSeparator(); }

}  // namespace platform
