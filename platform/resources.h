#pragma once
// The program's embedded resources (its layouts and icon images), looked up
// by name. The build embeds each file as bytes in the program (see
// velmora_embed in the top CMakeLists.txt); they register themselves before
// main runs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the named resource, as the file held them, or nothing when the
// program holds none.
std::optional<std::string_view> FindResource(const std::string& name);

// The names of the resources that begin with the prefix, in name order.
std::vector<std::string> ResourceNames(const std::string& prefix);

// Adds a resource; the bytes must live as long as the program. Returns true,
// so that an embedded file can register itself in a static initialiser.
bool RegisterResource(const char* name, const unsigned char* bytes, std::size_t size);

// Makes a resource look missing (or present again), so that tests can show
// how the program fails without it.
void SetResourceHidden(const std::string& name, bool hidden);

}  // namespace platform
