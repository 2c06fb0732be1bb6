#pragma once
// dconf's database file read as it lies on disk, without GLib: the
// desktop's settings where the session keeps them in dconf, for a program
// that only reads a key or two and should not load GIO for them.

#include <map>
#include <string>

namespace platform {

// A value as dconf keeps it: its GVariant type ("b", "s", ...) and its
// serialised bytes.
struct TDconfValue {
  std::string type;
  std::string data;
};

enum class TDconfFile { Missing, Read, Unknown };

// Reads every key of the database at path ("/org/gnome/desktop/...": the
// value) into values. Unknown: the file is there but not in the format
// read here (another byte order, or damaged); values are then empty.
TDconfFile ReadDconfDatabase(const std::string& path, std::map<std::string, TDconfValue>& values);

}  // namespace platform
