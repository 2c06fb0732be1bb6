// The desktop binding's decimal separator: the system locale's.
#include "platform/format_settings.h"

#include <QLocale>

namespace platform {

void ReadDecimalSeparatorFromSystem() { SetDecimalSeparator(QLocale::system().decimalPoint().toStdString()); }

}  // namespace platform
