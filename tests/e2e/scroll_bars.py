#!/usr/bin/python3
"""Which scroll bars the program's window shows (argument yes: both, no,
vertical or horizontal: that one alone), read through the accessibility bus;
with them, the exit button is scrolled into view by them. Each bar is named
by its direction, shown or not."""

import sys

import pyatspi

from atspi_support import fail, find_all, find_one, program, wait_for

want = sys.argv[1]
app = program()
window = find_one(app, "frame", "Velmora")
names = {"vertical": "縦スクロールバー", "horizontal": "横スクロールバー"}
every = find_all(window, "scroll bar")
if sorted(bar.name for bar in every) != sorted(names.values()):
    fail("the scroll bars are named %s, expected %s" % ([bar.name for bar in every], list(names.values())))


def showing_bars():
    return [bar for bar in find_all(window, "scroll bar")
            if bar.getState().contains(pyatspi.STATE_SHOWING)]


if want in names:
    wait_for("the %s scroll bar alone" % want, lambda: [bar.name for bar in showing_bars()] == [names[want]])
elif want == "yes":
    bars = wait_for("two scroll bars", lambda: len(showing_bars()) == 2 and showing_bars())
    # Scrolled to the far end, the exit button lies inside the window.
    for bar in bars:
        value = bar.queryValue()
        value.currentValue = value.maximumValue
    exit_button = find_one(window, "push button", "終了")
    frame = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    button = wait_for("the exit button in view", lambda: (
        lambda e: e if e.x + e.width <= frame.x + frame.width and e.y + e.height <= frame.y + frame.height else None)(
        exit_button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)), 5)
    print("   scrolled to the end, 終了 lies at (%d, %d) %d x %d in the window (%d, %d) %d x %d" % (
        button.x, button.y, button.width, button.height, frame.x, frame.y, frame.width, frame.height))
elif showing_bars():
    fail("scroll bars show although the window holds the layout")
