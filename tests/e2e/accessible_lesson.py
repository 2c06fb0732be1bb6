#!/usr/bin/python3
"""The lesson as a pupil with a screen reader and only a keyboard meets it:
what the accessibility bus shows of every control, the spin button's
actions, refused writes into the read-only fields, the whole task from the
keyboard alone, and the events that announce the picture and the end of the
run. Runs against the program that accessible_lesson.sh started."""

import pyatspi

from atspi_support import (
    fail, find_all, find_one, has_state, key, program, pump, role_of, text_of, wait_for)

PLACING = "ボールを置く地点を決めて、タイマーをセットしましょう。　設定できたら「スタート」を押して下さい！"
FINISHED = "実験終了しました。結果はどうでしたか？  ※記録用紙に記入しておきましょう。"

app = program()
print("-- the controls' roles and names")
# Every control that a pupil meets, with the role a screen reader speaks.
expected = [
    ("frame", "Velmora"),
    ("label", "【課題】"),
    ("label", "カーテンレールを斜めにセットした斜面にビー玉を転がす。160cmの地点から転がしたところ、４秒で下まで達した。"),
    ("label", "では、この斜面で２秒で下まで転がる地点を探しなさい。"),
    ("image", "斜面とボール、ボール: 0 cm"),
    ("slider", "ボールを置く地点"),
    ("label", "0"), ("label", "50"), ("label", "100"), ("label", "150"), ("label", "200"),
    ("label", "ボールを置く地点"), ("text", "ボールを置く地点"), ("label", "ｃｍ"),
    ("label", "タイマーのセット"), ("spin button", "タイマーのセット"), ("label", "秒"),
    ("spin button", "タイマーの増減"),
    ("push button", "実験スタート"),
    ("label", "メッセージ）"),
    ("status bar", PLACING),
    ("push button", "終了"),
]
for role, name in expected:
    find_one(app, role, name)
fillers = [node.name for node in find_all(app, "filler") if node.name]
if fillers:
    fail("named objects without a role: %r" % fillers)
print("   %d controls as expected, no named filler" % len(expected))

window = find_one(app, "frame", "Velmora")

# In a Japanese session the window's face still resolves to its proportional
# stand-in: the task's first sentence fits in its panel.
task = find_one(window, "panel", "課題").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
sentence = find_one(window, "label", expected[2][1]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if sentence.x + sentence.width > task.x + task.width:
    fail("the task's first sentence (%d wide at %d) runs out of its panel (%d wide at %d)" % (
        sentence.width, sentence.x, task.width, task.x))
slider = find_one(window, "slider", "ボールを置く地点")


def value_text(node):
    """What a screen reader speaks as the value: the number with its unit."""
    return dict(a.split(":", 1) for a in node.getAttributes()).get("valuetext")


def reading(node):
    return value_text(node) if role_of(node) == "spin button" else text_of(node)


spinner = find_one(window, "spin button", "タイマーの増減")
picture = find_one(window, "image", "斜面とボール、ボール: 0 cm")
status = find_one(window, "status bar", PLACING)
edit1 = find_one(window, "text", "ボールを置く地点")
# The time field is the spin button that it behaves as.
edit2 = find_one(window, "spin button", "タイマーのセット")
start = find_one(window, "push button", "実験スタート")

print("-- fields: labelled by their captions, read-only, writes refused")
for field, caption in ((edit1, "ボールを置く地点"), (edit2, "タイマーのセット")):
    labels = [
        relation.getTarget(i)
        for relation in field.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for i in range(relation.getNTargets())
    ]
    if [(role_of(l), l.name) for l in labels] != [("label", caption)]:
        fail("%s is labelled by %r" % (caption, [(role_of(l), l.name) for l in labels]))
    if has_state(field, pyatspi.STATE_EDITABLE):
        fail("%s says it is editable" % caption)
    before = reading(field)
    try:
        editable = field.queryEditableText()
    except NotImplementedError:
        editable = None
    if editable is not None:
        for write in (lambda: editable.setTextContents("1e309"), lambda: editable.insertText(0, "9", 1),
                      lambda: editable.deleteText(0, 1), lambda: editable.pasteText(0)):
            if write():
                fail("a write into %s was accepted" % caption)
    pump(0.3)
    if reading(field) != before:
        fail("%s reads %r after the writes, expected %r" % (caption, reading(field), before))
    print("   %s: labelled by its caption, %s, still %r" % (
        caption, "no editing interface" if editable is None else "every write refused", before))

print("-- the status line is a live region")
attributes = dict(a.split(":", 1) for a in status.getAttributes())
for name, value in (("live", "polite"), ("container-live", "polite"), ("atomic", "true")):
    if attributes.get(name) != value:
        fail("status line attribute %s is %r, expected %r (all: %r)" % (name, attributes.get(name), value, attributes))

print("-- the spin button's actions")
action = spinner.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
if names != ["Increase", "Decrease"]:
    fail("spin button actions %r" % names)
for index, expected_text in ((0, "0.2"), (0, "0.3"), (1, "0.2"), (1, "0.1")):
    action.doAction(index)
    wait_for("the time field to read %s" % expected_text, lambda: text_of(spinner) == expected_text, 5)
    if text_of(spinner) != expected_text or abs(spinner.queryValue().currentValue - float(expected_text)) > 1e-9:
        fail("the spin button's value is %r / %r, the field's %r" % (
            text_of(spinner), spinner.queryValue().currentValue, expected_text))
# The spinner's own position is back at 0: the lower arrow raises nothing.
action.doAction(1)
pump(0.3)
if text_of(spinner) != "0.1":
    fail("Decrease at the bottom changed the field to %r" % text_of(spinner))
print("   Increase and Decrease step the field; its text is the spin button's value")

events = []


def record(event):
    events.append((event.type, role_of(event.source), event.source.name, event.any_data))


pyatspi.Registry.registerEventListener(
    record, "object:text-changed", "object:property-change:accessible-name",
    "object:property-change:accessible-description", "object:property-change:accessible-value",
    "object:value-changed")

print("-- the whole lesson from the keyboard")
wait_for("the slider to have the focus", lambda: has_state(slider, pyatspi.STATE_FOCUSED))
key(*["Right"] * 40)
wait_for("the position field to read 40", lambda: text_of(edit1) == "40 cm")
wait_for("the picture's description after the placement",
         lambda: picture.description == "ボール: 40 cm")
key("Tab", "Tab")
wait_for("the time field to have the focus", lambda: has_state(edit2, pyatspi.STATE_FOCUSED))
key(*["Up"] * 19)
wait_for("the time field to read 2", lambda: text_of(spinner) == "2")
for node in (spinner, edit2):
    value = node.queryValue()
    seen = (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement, value_text(node))
    if seen != (2.0, 0.1, 10.1, 0.1, "2 秒"):
        fail("the %s reads value, range, step, text %r after Up x19" % (node.name, seen))
if value_text(slider) != "40 cm":
    fail("the slider's value text is %r" % value_text(slider))
key("Tab", "Tab")
wait_for("the start button to have the focus", lambda: has_state(start, pyatspi.STATE_FOCUSED))
del events[:]
key("space")
wait_for("the end of the run", lambda: status.name == FINISHED, 10)
pump(0.5)
if text_of(spinner) != "2":
    fail("the time field reads %r after the run" % text_of(spinner))
if picture.description != "ボール: 0 cm":
    fail("the picture's description after the run is %r" % picture.description)
print("   40 cm, 2 s, a run, the ball at the foot: the message line reads the closing message")

print("-- the events of the run")
status_events = [e for e in events if e[1] == "status bar"]
inserted = [e for e in status_events if e[0] == "object:text-changed:insert"]
renamed = [e for e in status_events if e[0] == "object:property-change:accessible-name"]
if not inserted or inserted[-1][3] != FINISHED:
    fail("no text insertion of the closing message on the status line: %r" % status_events)
if not renamed or renamed[-1][2] != FINISHED:
    fail("no name change of the status line to the closing message: %r" % status_events)
descriptions = [e for e in events if e[0] == "object:property-change:accessible-description" and e[1] == "image"]
if len(descriptions) < 20:
    fail("the picture announced %d descriptions during 20 ticks" % len(descriptions))
# Its name says where the ball is too: a reader that keeps names (Orca 48)
# reviews the old place unless each new name is told.
renamed_picture = [e[3] if isinstance(e[3], str) else e[2] for e in events
                   if e[0] == "object:property-change:accessible-name" and e[1] == "image"]
if len(renamed_picture) < 20 or renamed_picture[-1] != "斜面とボール、ボール: 0 cm":
    fail("the picture told %d names during 20 ticks, the last %r" % (
        len(renamed_picture), renamed_picture[-1:]))
values = [e for e in events if e[0] in ("object:value-changed", "object:property-change:accessible-value")
          and e[1] == "spin button"]
if len(values) < 20:
    fail("the spin button announced %d values during 20 ticks" % len(values))
print("   status line: %d insertions, %d name changes; picture: %d descriptions, %d names; spin button: %d values" % (
    len(inserted), len(renamed), len(descriptions), len(renamed_picture), len(values)))
for event in status_events[-4:]:
    print("   %s on the %s: %r" % (event[0], event[1], event[3] if isinstance(event[3], str) else event[2]))
print("-- Qt's own texts in the session's language")
# Shift+Tab from the start button reaches the position field; the Menu key
# opens its edit menu, which a Japanese session reads in Japanese.
key("shift+Tab")
wait_for("the position field to have the focus", lambda: has_state(edit1, pyatspi.STATE_FOCUSED))
# Qt lists no popup menu among the program's windows; a screen reader
# meets the menu's items as they take the focus.
focused = []
pyatspi.Registry.registerEventListener(
    lambda e: focused.append((role_of(e.source), e.source.name)) if e.detail1 else None,
    "object:state-changed:focused", "object:state-changed:selected")
key("Menu")
pump(0.5)
key("Down")
items = wait_for("a menu item to take the focus",
                 lambda: [name for role, name in focused if role == "menu item" and name], 5)
key("Escape")
if not any(name.startswith("コピー") for name in items):
    fail("the edit menu reads %r in a Japanese session" % items)
print("   the edit menu reads %s" % ", ".join(items))
# The exit button's action ends the program (the script checks how).
exit_button = find_one(window, "push button", "終了").queryAction()
exit_button.doAction([exit_button.getName(i) for i in range(exit_button.nActions)].index("Press"))
print("ok: a keyboard and a screen reader do the whole lesson")
