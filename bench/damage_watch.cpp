#include "bench/damage_watch.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>

#include "bench/probe_common.h"

namespace bench {

DamageWatch::~DamageWatch() {
  if (connection_) xcb_disconnect(connection_);
}

bool DamageWatch::Open(std::string& error) {
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_)) {
    error = "no X display";
    return false;
  }
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_damage_id);
  if (!extension || !extension->present) {
    error = "the X server has no DAMAGE extension";
    return false;
  }
  damageEvent_ = extension->first_event + XCB_DAMAGE_NOTIFY;
  // A client must agree on the version before it may use the extension.
  free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return true;
}

void DamageWatch::handleEvents(Frames& frames) {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      // A top-level window of the program: report every drawing into it. The
      // program maps and paints it only later, so no drawing is missed.
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (created->parent == root_) {
        xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
      }
    } else if (type == damageEvent_) {
      const std::int64_t now = MonotonicNs();
      if (frames.firstNs < 0) frames.firstNs = now;
      frames.lastNs = now;
      ++frames.reports;
    }
    free(event);
  }
}

DamageWatch::Frames DamageWatch::WatchUntilExit(pid_t pid) {
  Frames frames;
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {pidfd, POLLIN, 0}};
  for (;;) {
    handleEvents(frames);
    if (pidfd < 0) break;
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
  }
  // Whatever the server still holds for us about the ended process.
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  handleEvents(frames);
  if (pidfd >= 0) close(pidfd);
  return frames;
}

}  // namespace bench
