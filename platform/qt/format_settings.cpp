// The desktop binding's decimal separator: the one of the system's numeric
// locale, as the C library defines it (LC_ALL, LC_NUMERIC, LANG), the same
// source as every other program of the session that prints numbers. Qt's
// own locale data is not asked: for some locales it gives a separator that
// goes with other digits than the ASCII ones the program writes (Arabic's
// "٫" where the C library's ar_EG says "."), and a locale that the system
// does not have would be used by Qt all the same.
#include "platform/qt/toolkit.h"

#include <langinfo.h>
#include <locale.h>

#include <QString>
#include <cstring>
#include <cwchar>

namespace platform {
namespace {

// The radix character of the environment's numeric locale in UTF-8, or
// empty when the system has no such locale or it names none.
std::string numericLocaleSeparator() {
  // With its character set where the system has that locale too.
  locale_t numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return {};
  std::string separator;
  // The text is in the locale's own character set: decoded under it.
  const locale_t previous = uselocale(numeric);
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  wchar_t character = 0;
  std::mbstate_t state{};
  if (radix && *radix && std::mbrtowc(&character, radix, std::strlen(radix), &state) > 0)
    separator = QString::fromWCharArray(&character, 1).toStdString();
  uselocale(previous);
  freelocale(numeric);
  return separator;
}

}  // namespace

std::string QtDecimalSeparator() { return numericLocaleSeparator(); }

}  // namespace platform
