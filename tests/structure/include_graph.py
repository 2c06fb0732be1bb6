#!/usr/bin/env python3
"""The include graph of platform/: no circle, and nothing below the
application object reaches up to it.

A unit is a header with its source: platform/X.h and platform/X.cpp are the
unit X, and a binding's platform/qt/X.h and platform/qt/X.cpp the unit qt/X.
A header X_part.h that the unit X includes is a part of X (the inline
definitions of extended.h, say). A unit that includes another depends on it. The check fails on any circle of
such dependencies, and on an include of application.h in the toolkit-free
layer outside the application's own unit; it prints the units in an order
where each comes after all it includes. (A binding stands above the whole
layer: it fills the contract of peer.h, and may include any of its headers.)

    include_graph.py SOURCE_DIR
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
platform = root / "platform"
include = re.compile(r'^\s*#\s*include\s+"platform/((?:[a-z]+/)?[a-z_0-9]+)\.h"', re.M)

units = {}
for path in sorted(platform.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    unit = path.relative_to(platform).with_suffix("").as_posix()
    deps = units.setdefault(unit, set())
    for name in include.findall(path.read_text(encoding="utf-8")):
        if name != unit:
            deps.add(name)

# Parts join the unit that includes them.
for unit in sorted(units, key=len, reverse=True):
    whole, _, part = unit.rpartition("/")[2].partition("_")
    owner = (unit.rpartition("/")[0] + "/" if "/" in unit else "") + whole
    if part and owner in units and unit in units[owner]:
        units[owner] |= units.pop(unit)
        for deps in units.values():
            if unit in deps:
                deps.discard(unit)
                deps.add(owner)
        units[owner].discard(owner)

problems = []
for unit, deps in units.items():
    if "application" in deps and "/" not in unit:
        problems.append(f"{unit} includes application.h: only the application's users may")

# Depth-first search for circles.
state = {}
order = []


def visit(unit, trail):
    state[unit] = "open"
    for dep in sorted(units.get(unit, ())):
        if dep not in units:
            continue
        if state.get(dep) == "open":
            circle = trail[trail.index(dep):] + [dep]
            problems.append("circle: " + " -> ".join(circle))
        elif dep not in state:
            visit(dep, trail + [dep])
    state[unit] = "done"
    order.append(unit)


for unit in sorted(units):
    if unit not in state:
        visit(unit, [unit])

print("units, each after what it includes:")
print("  " + " ".join(order))
for problem in problems:
    print("FAIL: " + problem)
sys.exit(1 if problems else 0)
