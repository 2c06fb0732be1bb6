// The file is a GVDB table: a 24-byte header (the signature "GVariant", a
// version, options, and the root table's start and end), and the root a hash
// table (a bloom filter and buckets that only speed up a lookup, then items
// of 24 bytes). An item names its key as the part after its parent's key
// (dconf keeps "/", "org/", "gnome/", ... "high-contrast", each under the
// one before) and points at its value; a value item ('v') holds a GVariant
// of type "v": the inner value's bytes, a zero byte, and the inner type.
// Every number is little-endian as dconf writes it on such machines; a file
// of the other order is left to GLib.
#include "platform/qt/dconf_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

std::uint32_t le32(const std::string& b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct TItem {
  std::uint32_t parent, keyStart, valueStart, valueEnd;
  std::uint16_t keySize;
  char type;
};

constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

// dconf's writer keeps the database small; a larger file is not one.
constexpr off_t kMaxSize = off_t{16} << 20;

enum class TRead { Missing, Read, Failed };

// A regular file only: opening waits for nothing (a pipe in its place would
// hold the start up) and reading stops at its size.
TRead readFile(const std::string& path, std::string& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? TRead::Missing : TRead::Failed;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSize;
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < out.size()) {
      const ssize_t n = read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else done += static_cast<std::size_t>(n);
    }
  }
  close(fd);
  return ok ? TRead::Read : TRead::Failed;
}

}  // namespace

TDconfFile ReadDconfDatabase(const std::string& path, std::map<std::string, TDconfValue>& values) {
  values.clear();
  std::string file;
  switch (readFile(path, file)) {
    case TRead::Missing: return TDconfFile::Missing;
    case TRead::Failed: return TDconfFile::Unknown;
    case TRead::Read: break;
  }
  if (file.size() < 24 || file.compare(0, 8, "GVariant") != 0 || le32(file, 8) != 0) return TDconfFile::Unknown;
  const std::uint32_t rootStart = le32(file, 16), rootEnd = le32(file, 20);
  if (rootStart > rootEnd || rootEnd > file.size() || rootEnd - rootStart < 8) return TDconfFile::Unknown;
  const std::uint32_t bloomWords = le32(file, rootStart) & ((1u << 27) - 1);
  const std::uint32_t buckets = le32(file, rootStart + 4);
  const std::uint64_t itemsAt = std::uint64_t{rootStart} + 8 + 4 * (std::uint64_t{bloomWords} + buckets);
  if (itemsAt > rootEnd || (rootEnd - itemsAt) % 24 != 0) return TDconfFile::Unknown;

  std::vector<TItem> items;
  for (std::uint64_t at = itemsAt; at < rootEnd; at += 24) {
    TItem item{le32(file, at + 4), le32(file, at + 8), le32(file, at + 16), le32(file, at + 20), le16(file, at + 12),
               file[at + 14]};
    if (std::uint64_t{item.keyStart} + item.keySize > file.size()) return TDconfFile::Unknown;
    items.push_back(item);
  }
  // A key is its parents' keys and its own; a chain longer than the table
  // is a loop, which no written file has.
  auto keyOf = [&](std::size_t i, std::string& key) {
    key.clear();
    for (std::size_t steps = 0; i != kNoParent; ++steps) {
      if (i >= items.size() || steps > items.size()) return false;
      key.insert(0, file, items[i].keyStart, items[i].keySize);
      i = items[i].parent;
    }
    return true;
  };
  std::string key;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TItem& item = items[i];
    if (item.type != 'v') continue;
    if (!keyOf(i, key) || item.valueStart > item.valueEnd || item.valueEnd > file.size()) {
      values.clear();
      return TDconfFile::Unknown;
    }
    const std::string variant = file.substr(item.valueStart, item.valueEnd - item.valueStart);
    const std::size_t zero = variant.rfind('\0');
    if (zero == std::string::npos) continue;  // no value of a type that can be read
    values[key] = TDconfValue{variant.substr(zero + 1), variant.substr(0, zero)};
  }
  return TDconfFile::Read;
}

}  // namespace platform
