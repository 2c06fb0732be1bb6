"""What the end-to-end scripts share to read the program through the
accessibility bus: finding the program and its objects, pumping events,
sending keys to the focused window."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def pump(seconds=0.0):
    """Delivers the accessibility events that have come, for at least the
    given time."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_for(what, condition, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def program():
    """The program's application object on the bus."""

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "velmora" and app.childCount > 0:
                return app
        return None

    return wait_for("the program on the accessibility bus", find, 20)


def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        for i in range(node.childCount - 1, -1, -1):
            child = node.getChildAtIndex(i)
            if child is not None:
                stack.append(child)


# Every role's value, named after pyatspi's constant for it: "push button"
# for ROLE_PUSH_BUTTON on every AT-SPI, where the name that AT-SPI itself
# gives has changed (2.56 calls it "button").
ROLE_NAMES = {int(value): constant[len("ROLE_"):].lower().replace("_", " ")
              for constant, value in vars(pyatspi).items()
              if constant.startswith("ROLE_") and isinstance(value, int)}


def role_of(node):
    return ROLE_NAMES.get(int(node.getRole()), "unknown")


def find_all(root, role, name=None):
    return [
        node
        for node in descendants(root)
        if role_of(node) == role and (name is None or node.name == name)
    ]


def find_one(root, role, name):
    found = find_all(root, role, name)
    if len(found) != 1:
        fail("expected one %s named %r, found %d" % (role, name, len(found)))
    return found[0]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def has_state(node, state):
    return node.getState().contains(state)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)
