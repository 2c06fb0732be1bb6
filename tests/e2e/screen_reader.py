#!/usr/bin/python3
"""What a pupil hears of the lesson from Orca, read from the transcript that
screen_reader.sh has speech-dispatcher write: one line per text spoken.

  screen_reader.py wait-for-orca   # until Orca has spoken
  screen_reader.py desktop         # the lesson from the keys, on the window
  screen_reader.py page chromium   # the same in the page, in Chromium
  screen_reader.py page firefox    # and in Firefox

The program's words are checked exactly, after the compatibility
normalisation (NFKC) that speech-dispatcher applies to every text before a
module gets it ("！" reaches the synthesiser as "!"). Orca's own words are
English. Orca reads a value when it handles the change, so each key waits
for what it should say before the next is pressed, as a listening pupil
would."""

import os
import re
import subprocess
import sys
import time
import unicodedata

GO = "位置についてぇー、よ～い・・・どん！！！"
READY = "位置についてぇー、よ～い"
PLACING = "ボールを置く地点を決めて、タイマーをセットしましょう。　設定できたら「スタート」を押して下さい！"
TIMES = ["0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "1.1", "1.2", "1.3", "1.4", "1.5",
         "1.6", "1.7", "1.8", "1.9", "2"]
FINISHED = "実験終了しました。結果はどうでしたか？  ※記録用紙に記入しておきましょう。"
TASK = ("【課題】 カーテンレールを斜めにセットした斜面にビー玉を転がす。160cmの地点から転がしたところ、４秒で下まで達した。"
        " では、この斜面で２秒で下まで転がる地点を探しなさい。")
# Where the last picture shows the ball, said once after the closing message.
AT_FOOT = "ボールは斜面の下に着きました。"
ON_SLOPE = "ボールは斜面の途中、%s cm の地点にあります。"
# The three runs of the lesson: start mark, run time, what is heard at the end.
RUNS = [(40, "2", AT_FOOT), (100, "2", ON_SLOPE % "60"), (40, "1", ON_SLOPE % "30")]



def orca_version():
    """Orca's major version, from its package: running "orca --version" beside
    the screen reader starting would be taken for another one (it asks pgrep)."""
    from orca import orca_platform
    return int(orca_platform.version.split(".")[0])


# Orca's own words where its versions differ, by the first version that says
# them: Debian 12's Orca 43 and Debian 13's Orca 48. Orca 48 names a button by
# AT-SPI 2.56's new role name, which its Japanese catalogue leaves in English,
# says a spin button's role before its value and a slider's percentage after
# it, and says "通知" (notification) before a message that the program
# announces. Its status bar command says a status bar's name, its role (in
# English) and then its text, where Orca 43 says the name and role alone: a
# message line is named by its message, so Orca 48 says the message twice.
# Each role's entry is a format of the control's name and value.
ORCA_WORDS = {
    43: {"button": "{name} プッシュボタン", "spin button": "{name} {value} スピンボタン",
         "slider": "{name} スライダー {value}", "slider's value": "{value}", "announced": (),
         "status bar": ("{message} ステータスバー",)},
    48: {"button": "{name} button", "spin button": "{name} スピンボタン {value}",
         "slider": "{name} スライダー {value} {percent} percent", "slider's value": "{value} {percent} percent",
         "announced": ("通知",), "status bar": ("{message} status bar", "{message}")},
}
ORCA = ORCA_WORDS[max([43] + [v for v in ORCA_WORDS if v <= orca_version()])]


def orca_says(role, name="", value="", percent=0):
    """What this Orca says of a control that gets the focus."""
    return ORCA[role].format(name=name, value=value, percent=percent)


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def words(text):
    """A text as the transcript holds it."""
    return unicodedata.normalize("NFKC", text)


def utterance(line):
    """One spoken line, without the full stop that Orca ends a sentence with
    and the blank it leaves after a key's name."""
    return re.sub(r"\.$", "", line.strip())


class Transcript:
    def __init__(self, path):
        self.path = path
        self.mark = 0

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [utterance(line) for line in f if line.strip()]

    def expect(self, wanted, seconds=15.0, what=None):
        """Waits until a line after the mark is the wanted text (or, for a
        function, one it accepts); moves the mark past it and returns the
        lines said up to it."""
        test = wanted if callable(wanted) else (lambda line: line == wanted)
        deadline = time.monotonic() + seconds
        while True:
            said = self.lines()[self.mark:]
            for i, line in enumerate(said):
                if test(line):
                    self.mark += i + 1
                    return said[: i + 1]
            if time.monotonic() >= deadline:
                fail("not heard within %.0f s: %s; heard since: %r" % (seconds, what or repr(wanted), said))
            time.sleep(0.05)

    def quiet(self, seconds):
        """The lines said after the mark during the next seconds."""
        time.sleep(seconds)
        said = self.lines()[self.mark:]
        self.mark += len(said)
        return said


def heard_all(t, wanted, seconds=30):
    """Waits until every wanted line (a text, or a function that accepts
    it) has been said, in any order; returns the lines said until the last
    of them."""
    wanted = [w if callable(w) else (lambda line, w=w: line == w) for w in wanted]
    said = []
    while wanted:
        said += t.expect(lambda line: any(w(line) for w in wanted), seconds, "all of %d more" % len(wanted))
        wanted.remove(next(w for w in wanted if w(said[-1])))
    return said


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def report(step, said):
    print("   %-24s %s" % (step, " | ".join(said)), flush=True)


def set_time(t, heard, what):
    """Up from 0.1 s to 2 s in the focused time field: each press is heard
    as the new value (heard % value), once and alone."""
    for value in TIMES[1:]:
        key("Up")
        said = t.expect(heard % value, what=what % value)
        if value in ("0.2", "1", "2"):
            report("Up -> %s" % value, said)
        if said != [heard % value]:
            fail("Up to %s was heard as %r" % (value, said))
    said = t.quiet(1.0)
    if said:
        fail("after the last Up Orca said %r" % said)


def run(t, what, outcome):
    """Space on the start button: the start, the end and then where the ball
    lies heard, each once, unasked; nothing for the ticks between them."""
    key("space")
    said = t.expect(words(outcome), 30, "where the ball lies, after %s" % what)
    said += t.quiet(2.0)
    report("Space, the run", said)
    expected = ["space", words(GO), words(FINISHED), words(outcome)]
    unexpected = [line for line in said if line not in expected and line not in ORCA["announced"]]
    if any(said.count(line) != 1 for line in expected[1:]) or unexpected:
        fail("during %s Orca said %r" % (what, said))
    if said.index(words(FINISHED)) > said.index(words(outcome)):
        fail("during %s the ball's place came before the closing message: %r" % (what, said))
    return said[-1]


def slider_to(t, start, mark, heard="%d cm"):
    """Right or Left on the focused slider from one mark to another, each
    press heard as the new mark."""
    step, arrow = (1, "Right") if mark > start else (-1, "Left")
    for value in range(start + step, mark + step, step):
        key(arrow)
        said = t.expect(heard % value, what="the slider's %d cm" % value)
        if value in (start + step, mark):
            report("%s -> %d" % (arrow, value), said)


def time_to(t, start, end, heard="%s 秒"):
    """Up or Down in the focused time field, each press heard as the new time."""
    i, j = TIMES.index(start), TIMES.index(end)
    arrow, values = ("Up", TIMES[i + 1:j + 1]) if j > i else ("Down", TIMES[j:i][::-1])
    for value in values:
        key(arrow)
        said = t.expect(heard % value, what="the time %s with its unit" % value)
        if value in (values[0], values[-1]):
            report("%s -> %s" % (arrow, value), said)


def more_runs(t, heard_slider, heard_start):
    """The second and third runs from the start button: 100 cm for 2 s, then
    40 cm for 1 s, each ending with its own place of the ball."""
    outcomes = []
    for (before, _, _), (mark, seconds, outcome), (_, seconds_before, _) in zip(RUNS, RUNS[1:], RUNS):
        key("Tab")  # from the start button round to the slider
        t.expect(lambda line: heard_slider in line, what="the slider")
        slider_to(t, before, mark)
        key("Tab")
        t.expect(orca_says("button", "終了"))
        key("Tab")
        t.expect(lambda line: "タイマーのセット" in line, what="the time field")
        time_to(t, seconds_before, seconds)
        key("Tab")
        t.expect(lambda line: "ボールを置く地点" in line, what="the position field")
        key("Tab")
        t.expect(heard_start)
        outcomes.append(run(t, "the run from %d cm for %s s" % (mark, seconds), outcome))
    return outcomes


def flat_review(t):
    """Orca's flat review from the start button, after the run from 40 cm
    for 1 s, line by line upwards: the fields' line, the slider's and the
    picture's, each read with its numbers and units, and no percentage."""
    lines = []
    for review_key in ("KP_Up", "KP_Home", "KP_Home", "KP_Home"):
        key(review_key)
        said = t.expect(lambda line: line.strip() != "", what="flat review's line after " + review_key)
        said += t.quiet(1.0)
        report(review_key, said)
        lines += said
    key("KP_Subtract")
    report("KP_Subtract", t.quiet(1.0))
    wanted = {
        "the fields with their numbers and units": lambda line: "ボールを置く地点 40 cm" in line and "1 秒" in line,
        "the slider's mark with its unit": lambda line: line == "40 cm",
        "where the picture shows the ball": lambda line: "斜面とボール、ボール: 30 cm" in line,
    }
    for what, heard in wanted.items():
        if not any(heard(line) for line in lines):
            fail("flat review did not read %s: %r" % (what, lines))
    if any("percent" in line for line in lines):
        fail("flat review read a percentage: %r" % lines)


def wait_for_orca(t):
    t.expect("Screen reader on", 40)


def desktop(t):
    print("-- the desktop lesson as heard", flush=True)
    # The window opens with the slider focused (its name, role and value
    # with the unit) and the message line's placing instruction, in the
    # order that they come.
    # The task and the placing instruction, each once.
    said = heard_all(t, [orca_says("slider", "ボールを置く地点", "0 cm"), words(TASK), words(PLACING)])
    said += t.quiet(1.0)
    report("window opens", said)
    if said.count(words(TASK)) != 1 or said.count(words(PLACING)) != 1:
        fail("the window opened with %r" % said)
    for mark in range(1, 41):
        key("Right")
        said = t.expect("%d cm" % mark)
        if mark in (1, 40):
            report("Right -> %d" % mark, said)
    key("Tab")
    report("Tab", t.expect(orca_says("button", "終了")))
    key("Tab")
    said = t.expect(orca_says("spin button", "タイマーのセット", "0.1 秒"))
    report("Tab", said)
    # Once: no panel, no selection, no caption twice.
    for line in said:
        if "パネル" in line or "selected" in line:
            fail("Tab into the time field said %r" % said)
    set_time(t, "%s 秒", "the time %s with its unit after Up")
    key("Tab")
    said = t.expect(lambda line: "ボールを置く地点" in line, what="the position field")
    said += t.quiet(1.0)
    report("Tab", said)
    if not any("40 cm" in line for line in said) or any("selected" in line for line in said):
        fail("Tab into the position field said %r" % said)
    key("Tab")
    report("Tab", t.expect(orca_says("button", "実験スタート")))
    outcomes = [run(t, "the run", RUNS[0][2])]
    outcomes += more_runs(t, "ボールを置く地点", orca_says("button", "実験スタート"))
    if len(set(outcomes)) != 3:
        fail("the three runs ended alike: %r" % outcomes)
    flat_review(t)
    # Orca's status bar command: the message line with its message.
    key("Insert+KP_Enter", "Insert+KP_Enter")
    said = t.expect(lambda line: words(FINISHED) in line, what="the status bar command's message line")
    said += t.quiet(1.0)
    report("Orca+KP_Enter ×2", said)
    wanted = [utterance(line.format(message=words(FINISHED))) for line in ORCA["status bar"]]
    if [line for line in said if words(FINISHED) in line] != wanted:
        fail("the status bar command read the message line as %r, not %r" % (said, wanted))
    # The window's menu from the keyboard, at the start button: its first
    # item highlighted, heard as a check item with its state; the window is
    # not announced anew, and Escape returns to the start button, heard so.
    for menu_key in ("shift+F10", "Menu"):
        key(menu_key)
        said = t.expect(lambda line: "メモリを常に表示する" in line, what="the menu's item after " + menu_key)
        said += t.quiet(1.0)
        report(menu_key, said)
        item = [line for line in said if "メモリを常に表示する" in line][0]
        if "not checked" not in item:
            fail("the menu's item was heard as %r" % item)
        key("Escape")
        back = t.expect(orca_says("button", "実験スタート"), what="the start button after the menu closed")
        back += t.quiet(1.0)
        report("Escape", back)
        if any("フレーム" in line for line in said + back):
            fail("the menu announced the window again: %r" % (said + back))
    print("ok: every value heard with its unit, the task at opening, each run's start, end and place of the ball"
          " once each, no tick", flush=True)


def page(t, browser="chromium"):
    """The page in a browser: the same keys from load, with Orca in focus
    mode by itself (the lesson is an application); the time with its unit,
    as on the desktop."""
    print("-- the page's lesson as heard in " + browser, flush=True)
    # The slider focused and the placing instruction from the message line,
    # in the order that they come. That the arrows then move the slider
    # shows that Orca passes the keys on (focus mode), whether or not it
    # says so.
    value = " " + orca_says("slider's value", value="0 cm")
    slider = lambda line: line.startswith("ボールを置く地点") and line.endswith(value)
    said = heard_all(t, [words(TASK), words(PLACING), slider], 60)
    said += t.quiet(1.0)
    report("page opens", said)
    if said.count(words(TASK)) != 1 or said.count(words(PLACING)) != 1:
        fail("the page opened with %r" % said)
    for mark in range(1, 41):
        key("Right")
        said = t.expect("%d cm" % mark, what="the slider's %d cm" % mark)
        if mark in (1, 40):
            report("Right -> %d" % mark, said)
    key("Tab")
    report("Tab", t.expect(orca_says("button", "終了")))
    key("Tab")
    said = t.expect(orca_says("spin button", "タイマーのセット", "0.1 秒"),
                    what="the time field with its unit")
    said += t.quiet(1.0)
    report("Tab", said)
    # The field works: nothing says it is unavailable.
    if any("パネル" in line or "無効" in line or "unavailable" in line for line in said):
        fail("Tab into the page's time field said %r" % said)
    set_time(t, "%s 秒", "the time %s with its unit after Up")
    key("Tab")
    said = t.expect(lambda line: "ボールを置く地点" in line, what="the position field")
    said += t.quiet(1.0)
    report("Tab", said)
    if not any("40 cm" in line for line in said):
        fail("Tab into the page's position field said %r" % said)
    key("Tab")
    report("Tab", t.expect(orca_says("button", "実験スタート")))
    outcomes = [run(t, "the page's run", RUNS[0][2])]
    outcomes += more_runs(t, "ボールを置く地点", orca_says("button", "実験スタート"))
    if len(set(outcomes)) != 3:
        fail("the page's three runs ended alike: %r" % outcomes)
    # The window's menu: its item heard with its state; Enter ticks it and
    # closes the menu, and the item is heard ticked when it opens again.
    states = []
    for menu_key in ("shift+F10", "Return", "shift+F10", "Return"):
        key(menu_key)
        if menu_key == "Return":
            report(menu_key, t.expect(orca_says("button", "実験スタート"),
                                      what="the start button after the menu closed"))
            continue
        said = t.expect(lambda line: "メモリを常に表示する" in line, what="the menu's item after " + menu_key)
        said += t.quiet(1.0)
        report(menu_key, said)
        item = [line for line in said if "メモリを常に表示する" in line][0]
        states.append("not checked" not in item and "checked" in item)
    if states != [False, True]:
        fail("the page's menu item was heard %s" % ["ticked" if s else "not ticked" for s in states])
    # Browse mode, and reading all from the start button: the message line
    # is read with its message.
    key("Insert+a")
    report("Orca+A", t.expect(lambda line: line.strip() != "", what="browse mode"))
    key("KP_Add")
    said = t.expect(lambda line: "ステータスバー" in line or "status bar" in line, 30, "the message line")
    said += t.quiet(2.0)
    report("KP_Add", said)
    key("Insert+a")
    report("Orca+A", t.quiet(1.5))
    message = " ".join(words(FINISHED).split())
    if not any(message in " ".join(line.split()) for line in said):
        fail("browse mode did not read the message line's message: %r" % said)
    # Orca's status bar command (Orca+KP_Enter twice; once is the title):
    # the message line with its message.
    key("Insert+KP_Enter", "Insert+KP_Enter")
    said = t.expect(lambda line: message in " ".join(line.split()), what="the status bar command's message line")
    report("Orca+KP_Enter ×2", said)
    print("ok: the page's keys work with Orca on; the task at opening, each run's start, end and place of the"
          " ball once each; the menu and the message line heard", flush=True)


def main():
    t = Transcript(os.environ["TRANSCRIPT"])
    t.mark = int(os.environ.get("TRANSCRIPT_FROM", "0"))
    {"wait-for-orca": wait_for_orca, "desktop": desktop, "page": page}[sys.argv[1]](t, *sys.argv[2:])


main()
