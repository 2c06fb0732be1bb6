"""What the end-to-end scripts that run tables of rows share: a row's
failure and its checks, waiting for a condition, an Xvfb that picks its own
display number, and a D-Bus address whose socket takes every connection and
never answers (a hung session or accessibility bus)."""
import os
import select
import socket
import subprocess
import threading
import time


class RowFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise RowFailed(message)


def wait_until(condition, seconds):
    """Polls condition until it gives a true value or SECONDS pass; returns its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(0.2)


def start_xvfb(log_path, size="1280x800", depth=24):
    """Starts Xvfb with one screen of SIZE; returns (process, ":N"), or
    (process, None) when the server gave no display number within 15 s."""
    reader, writer = os.pipe()
    log = open(log_path, "ab")
    # -noreset: a server that resets as its last client leaves may refuse
    # the next program for a moment.
    server = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(writer), "-noreset", "-nolisten", "tcp",
                               "-screen", "0", "%sx%d" % (size, depth)], pass_fds=(writer,), stdout=log, stderr=log)
    os.close(writer)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        if select.select([reader], [], [], 0.5)[0]:
            chunk = os.read(reader, 16)
            if not chunk:
                break
            number += chunk
    os.close(reader)
    return server, (":" + number.decode().strip()) if number.strip() else None


def silent_bus(path):
    """A socket at PATH that takes every connection and never answers;
    returns its D-Bus address."""
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(path)
    listener.listen(64)
    held = []

    def take():
        while True:
            held.append(listener.accept())
    threading.Thread(target=take, daemon=True).start()
    return "unix:path=" + path
