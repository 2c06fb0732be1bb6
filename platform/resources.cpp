#include "platform/resources.h"

#include <QFile>
#include <set>

#include "platform/qt_bridge.h"

namespace platform {
namespace {
std::set<std::string>& hidden() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

std::optional<std::string> FindResource(const std::string& name) {
  if (hidden().count(name)) return std::nullopt;
  QFile file(QStringLiteral(":/resources/") + ToQString(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void SetResourceHidden(const std::string& name, bool hide) {
  if (hide) hidden().insert(name);
  else hidden().erase(name);
}

}  // namespace platform
