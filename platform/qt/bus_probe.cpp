#include "platform/qt/bus_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

enum class Answer { Answers, Silent, Absent };

// ---- addresses -------------------------------------------------------------------
// A D-Bus address is a list of "transport:key=value,..." entries separated
// by ';'; values escape bytes as %xx. Only the local socket transports are
// probed; any other is taken to answer.
std::string unescape(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      text += static_cast<char>(std::strtol(value.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      text += value[i];
    }
  }
  return text;
}

struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

std::vector<SocketAddress> unixAddresses(const std::string& addresses, bool& unknownTransport) {
  std::vector<SocketAddress> found;
  std::size_t from = 0;
  while (from <= addresses.size()) {
    const std::size_t to = std::min(addresses.find(';', from), addresses.size());
    const std::string entry = addresses.substr(from, to - from);
    from = to + 1;
    if (entry.empty()) continue;
    if (entry.rfind("unix:", 0) != 0) {
      unknownTransport = true;
      continue;
    }
    std::size_t at = 5;
    while (at < entry.size()) {
      const std::size_t end = std::min(entry.find(',', at), entry.size());
      const std::string pair = entry.substr(at, end - at);
      at = end + 1;
      const std::size_t equals = pair.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = pair.substr(0, equals), value = unescape(pair.substr(equals + 1));
      SocketAddress socket;
      socket.address.sun_family = AF_UNIX;
      const bool abstract = key == "abstract";
      if ((key != "path" && !abstract) || value.size() + 1 >= sizeof socket.address.sun_path) continue;
      // An abstract name starts with a NUL byte and has no end marker.
      std::memcpy(socket.address.sun_path + (abstract ? 1 : 0), value.data(), value.size());
      socket.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + value.size() + 1);
      found.push_back(socket);
    }
  }
  return found;
}

// ---- one connection with a deadline ---------------------------------------------
class Connection {
 public:
  explicit Connection(Clock::time_point deadline) : deadline_(deadline) {}
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to the first entry that takes the connection.
  bool Open(const std::vector<SocketAddress>& addresses) {
    for (const SocketAddress& address : addresses) {
      fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd_ < 0) return false;
      if (connect(fd_, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) return true;
      close(fd_);
      fd_ = -1;
    }
    return false;
  }

  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += static_cast<std::size_t>(n);
      else if (n < 0 && errno == EAGAIN) {
        if (!wait(POLLOUT)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  // Reads until the buffer holds at least `size` bytes; false when the
  // deadline passes or the peer hangs up first (timedOut tells which).
  bool Fill(std::size_t size) {
    while (buffer_.size() < size) {
      char chunk[4096];
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
      else if (n < 0 && errno == EAGAIN) {
        if (!wait(POLLIN)) return false;
      } else {
        return false;
      }
    }
    return true;
  }
  bool FillLine() {
    while (buffer_.find("\r\n") == std::string::npos)
      if (!Fill(buffer_.size() + 1)) return false;
    return true;
  }
  std::string& Buffer() { return buffer_; }
  bool TimedOut() const { return timedOut_; }

 private:
  bool wait(short events) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    pollfd p{fd_, events, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
      timedOut_ = true;
      return false;
    }
    return true;
  }

  Clock::time_point deadline_;
  int fd_ = -1;
  std::string buffer_;
  bool timedOut_ = false;
};

// ---- the messages -------------------------------------------------------------------
// Marshalled in the machine's own byte order, which the message says.
const bool kLittleEndian = [] {
  const std::uint16_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}();

struct Writer {
  std::string bytes;
  void align(std::size_t n) {
    while (bytes.size() % n) bytes += '\0';
  }
  void u32(std::uint32_t value) {
    align(4);
    bytes.append(reinterpret_cast<const char*>(&value), 4);
  }
  void text(const std::string& value) {
    u32(static_cast<std::uint32_t>(value.size()));
    bytes += value;
    bytes += '\0';
  }
  void signature(const std::string& value) {
    bytes += static_cast<char>(value.size());
    bytes += value;
    bytes += '\0';
  }
  void field(char code, char type, const std::string& value) {
    align(8);
    bytes += code;
    signature(std::string(1, type));
    if (type == 'g') signature(value);
    else text(value);
  }
};

std::string methodCall(std::uint32_t serial, const std::string& destination, const std::string& path,
                       const std::string& interface, const std::string& member,
                       std::optional<std::string> argument = std::nullopt) {
  Writer body;
  if (argument) body.text(*argument);
  Writer message;
  message.bytes = {kLittleEndian ? 'l' : 'B', 1, 0, 1};
  message.u32(static_cast<std::uint32_t>(body.bytes.size()));
  message.u32(serial);
  message.u32(0);  // the fields' length, below
  const std::size_t fieldsStart = message.bytes.size();
  message.field(1, 'o', path);
  message.field(2, 's', interface);
  message.field(3, 's', member);
  message.field(6, 's', destination);
  if (argument) message.field(8, 'g', "s");
  const auto fieldsLength = static_cast<std::uint32_t>(message.bytes.size() - fieldsStart);
  std::memcpy(&message.bytes[12], &fieldsLength, 4);
  message.align(8);
  return message.bytes + body.bytes;
}

std::uint32_t readU32(const std::string& bytes, std::size_t at, bool swap) {
  std::uint32_t value = 0;
  if (at + 4 > bytes.size()) return 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return swap ? __builtin_bswap32(value) : value;
}

struct Reply {
  bool error = false;
  std::string body;
  bool swap = false;
};

// Reads messages until the reply to `serial` (signals such as NameAcquired
// come in between).
std::optional<Reply> awaitReply(Connection& connection, std::uint32_t serial) {
  for (;;) {
    if (!connection.Fill(16)) return std::nullopt;
    std::string& buffer = connection.Buffer();
    const bool swap = (buffer[0] == 'l') != kLittleEndian;
    const std::uint32_t bodyLength = readU32(buffer, 4, swap), fieldsLength = readU32(buffer, 12, swap);
    if (bodyLength > (1u << 20) || fieldsLength > (1u << 20)) return std::nullopt;
    const std::size_t headerEnd = (16 + fieldsLength + 7) / 8 * 8;
    if (!connection.Fill(headerEnd + bodyLength)) return std::nullopt;
    const int type = buffer[1];
    std::optional<std::uint32_t> replyTo;
    for (std::size_t at = 16; at < 16 + fieldsLength;) {
      at = (at + 7) / 8 * 8;
      const char code = buffer[at];
      const std::size_t signatureLength = static_cast<unsigned char>(buffer[at + 1]);
      const char kind = buffer[at + 2];
      at += 3 + signatureLength;
      if (kind == 's' || kind == 'o') {
        at = (at + 3) / 4 * 4;
        at += 4 + readU32(buffer, at, swap) + 1;
      } else if (kind == 'g') {
        at += 1 + static_cast<unsigned char>(buffer[at]) + 1;
      } else if (kind == 'u') {
        at = (at + 3) / 4 * 4;
        if (code == 5) replyTo = readU32(buffer, at, swap);
        at += 4;
      } else {
        return std::nullopt;
      }
    }
    Reply reply{type == 3, buffer.substr(headerEnd, bodyLength), swap};
    buffer.erase(0, headerEnd + bodyLength);
    if ((type == 2 || type == 3) && replyTo == serial) return reply;
  }
}

// The bus's answer to the authentication that every connection starts with.
Answer authenticate(Connection& connection, const std::string& address) {
  bool unknownTransport = false;
  const std::vector<SocketAddress> addresses = unixAddresses(address, unknownTransport);
  if (addresses.empty() || !connection.Open(addresses)) return unknownTransport ? Answer::Answers : Answer::Absent;
  std::string uid = std::to_string(getuid()), hex;
  for (const char c : uid) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[(c >> 4) & 15];
    hex += digits[c & 15];
  }
  if (!connection.Send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n") || !connection.FillLine())
    return connection.TimedOut() ? Answer::Silent : Answer::Absent;
  std::string& buffer = connection.Buffer();
  const bool ok = buffer.rfind("OK", 0) == 0;
  buffer.erase(0, buffer.find("\r\n") + 2);
  // A bus that refuses says so at once; Qt's bridge then gives up by itself.
  return ok ? Answer::Answers : Answer::Absent;
}

struct SessionAnswer {
  Answer answer = Answer::Absent;
  std::optional<std::string> accessibilityAddress;  // from the launcher, where it runs
  bool launcherSilent = false;
};

// Asks the session bus where the accessibility bus is, as Qt's bridge does:
// only where its launcher already runs (nothing is started for the asking).
SessionAnswer askSessionBus(const std::string& address, Clock::time_point deadline) {
  SessionAnswer result;
  Connection connection(deadline);
  result.answer = authenticate(connection, address);
  if (result.answer != Answer::Answers || !connection.Send("BEGIN\r\n")) return result;
  const std::string bus = "org.freedesktop.DBus", launcher = "org.a11y.Bus";
  if (!connection.Send(methodCall(1, bus, "/org/freedesktop/DBus", bus, "Hello")) ||
      !connection.Send(methodCall(2, bus, "/org/freedesktop/DBus", bus, "NameHasOwner", launcher))) {
    result.answer = Answer::Absent;
    return result;
  }
  const std::optional<Reply> hello = awaitReply(connection, 1);
  const std::optional<Reply> owned = hello ? awaitReply(connection, 2) : std::nullopt;
  if (!owned) {
    result.answer = connection.TimedOut() ? Answer::Silent : Answer::Absent;
    return result;
  }
  if (owned->error || readU32(owned->body, 0, owned->swap) == 0) return result;
  if (!connection.Send(methodCall(3, launcher, "/org/a11y/bus", launcher, "GetAddress"))) return result;
  const std::optional<Reply> where = awaitReply(connection, 3);
  if (!where) {
    result.launcherSilent = connection.TimedOut();
    return result;
  }
  const std::uint32_t length = readU32(where->body, 0, where->swap);
  if (!where->error && 4 + length <= where->body.size()) result.accessibilityAddress = where->body.substr(4, length);
  return result;
}

constexpr const char* kWithout = "; the program runs without accessibility (a screen reader cannot read its window)";

}  // namespace

BusVerdict ProbeAccessibilityBuses(std::chrono::milliseconds limit) {
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* accessibility = std::getenv("AT_SPI_BUS_ADDRESS");
  std::optional<std::string> accessibilityAddress;
  if (accessibility && *accessibility) accessibilityAddress = accessibility;
  if (session && *session) {
    const SessionAnswer answer = askSessionBus(session, Clock::now() + limit);
    if (answer.answer == Answer::Silent)
      return {true, true, std::string("velmora: the session bus (DBUS_SESSION_BUS_ADDRESS) does not answer") + kWithout};
    if (answer.launcherSilent && !accessibilityAddress)
      return {true, false, std::string("velmora: the accessibility bus's launcher (org.a11y.Bus on the session bus) does not "
                                "answer") + kWithout};
    if (!accessibilityAddress) accessibilityAddress = answer.accessibilityAddress;
  }
  if (accessibilityAddress) {
    Connection connection(Clock::now() + limit);
    if (authenticate(connection, *accessibilityAddress) == Answer::Silent)
      return {true, false, "velmora: the accessibility bus (" +
                        (accessibility && *accessibility
                             ? std::string("AT_SPI_BUS_ADDRESS")
                             : "org.a11y.Bus names " + accessibilityAddress->substr(0, accessibilityAddress->find(','))) +
                        ") does not answer" + kWithout};
  }
  return {};
}

void KeepAccessibilityBridgeOff(bool session) {
  // The bridge takes an accessibility bus named here before any other and
  // asks the session bus nothing then; a path that is no socket refuses the
  // connection at once.
  setenv("AT_SPI_BUS_ADDRESS", "unix:path=/dev/null", 1);
  if (session) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

}  // namespace platform
