#pragma once
// The program's embedded resources (its layouts), looked up by name.

#include <optional>
#include <string>

namespace platform {

// The text of the named resource, or nothing when the program holds none.
std::optional<std::string> FindResource(const std::string& name);

// Makes a resource look missing (or present again), so that tests can show
// how the program fails without it.
void SetResourceHidden(const std::string& name, bool hidden);

}  // namespace platform
