/*
 * Keeps a table from names to bytes and a separate set of hidden names. Lookups leave out the
 * hidden names, so hiding drops no bytes and can be undone.
 */
#include "platform/resources.h"

#include <map>
#include <set>

namespace platform {
namespace {
// Built on first use, so registrations from static initialisers find the map ready in whatever
// order they run.
std::map<std::string, std::string_view>& registry() {
  static std::map<std::string, std::string_view> resources;
  return resources;
}
std::set<std::string>& hidden() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

std::optional<std::string_view> FindResource(const std::string& name) {
  if (hidden().count(name)) return std::nullopt;
  auto it = registry().find(name);
  if (it == registry().end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> ResourceNames(const std::string& prefix) {
  std::vector<std::string> names;
  // Names with a common prefix are neighbours in the sorted map, so the scan can stop at the first
  // mismatch.
  for (auto it = registry().lower_bound(prefix); it != registry().end() && it->first.rfind(prefix, 0) == 0; ++it)
    if (!hidden().count(it->first)) names.push_back(it->first);
  return names;
}

bool RegisterResource(const char* name, const unsigned char* bytes, std::size_t size) {
  registry()[name] = std::string_view(reinterpret_cast<const char*>(bytes), size);
  return true;
}

void SetResourceHidden(const std::string& name, bool hide) {
  if (hide) hidden().insert(name);
  else hidden().erase(name);
}

}  // namespace platform
