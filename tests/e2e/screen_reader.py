#!/usr/bin/python3
"""What a pupil hears of the lesson from Orca, read from the transcript that
screen_reader.sh has speech-dispatcher write: one line per text spoken.

  screen_reader.py wait-for-orca   # until Orca has spoken
  screen_reader.py desktop         # the lesson from the keys, on the window
  screen_reader.py page            # the same in the page, in Chromium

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
    """Waits until every wanted line has been said, in any order; returns
    the lines said until the last of them."""
    wanted = list(wanted)
    said = []
    while wanted:
        said += t.expect(lambda line: line in wanted, seconds, "all of %r" % wanted)
        wanted.remove(said[-1])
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


def run(t, what):
    """Space on the start button: the start and the end heard, each once,
    unasked; nothing for the 20 ticks between them."""
    key("space")
    said = t.expect(words(FINISHED), 20, "the closing message")
    said += t.quiet(2.0)
    report("Space, the run", said)
    unexpected = [line for line in said if line not in ("space", words(GO), words(FINISHED))]
    if said.count(words(GO)) != 1 or said.count(words(FINISHED)) != 1 or unexpected:
        fail("during %s Orca said %r" % (what, said))


def wait_for_orca(t):
    t.expect("Screen reader on", 40)


def desktop(t):
    print("-- the desktop lesson as heard", flush=True)
    # The window opens with the slider focused (its name, role and value
    # with the unit) and the message line's placing instruction, in the
    # order that they come.
    report("window opens", heard_all(t, ["ボールを置く地点 スライダー 0 cm", words(PLACING)]))
    for mark in range(1, 41):
        key("Right")
        said = t.expect("%d cm" % mark)
        if mark in (1, 40):
            report("Right -> %d" % mark, said)
    key("Tab")
    report("Tab", t.expect("終了 プッシュボタン"))
    key("Tab")
    said = t.expect("タイマーのセット 0.1 秒 スピンボタン")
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
    report("Tab", t.expect("実験スタート プッシュボタン"))
    run(t, "the run")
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
        back = t.expect("実験スタート プッシュボタン", what="the start button after the menu closed")
        back += t.quiet(1.0)
        report("Escape", back)
        if any("フレーム" in line for line in said + back):
            fail("the menu announced the window again: %r" % (said + back))
    print("ok: every value heard with its unit, the run's start and end once each, no tick", flush=True)


def page(t):
    """The page in Chromium: the same keys from load, with Orca in focus
    mode by itself (the lesson is an application); the time with its unit,
    as on the desktop."""
    print("-- the page's lesson as heard", flush=True)
    # The slider focused and the placing instruction from the message line,
    # in the order that they come. That the arrows then move the slider
    # shows that Orca passes the keys on (focus mode), whether or not it
    # says so.
    report("page opens", heard_all(t, ["ボールを置く地点 horizontal slider 0 cm", words(PLACING)], 60))
    for mark in range(1, 41):
        key("Right")
        said = t.expect("%d cm" % mark, what="the slider's %d cm" % mark)
        if mark in (1, 40):
            report("Right -> %d" % mark, said)
    key("Tab")
    report("Tab", t.expect("終了 プッシュボタン"))
    key("Tab")
    said = t.expect("タイマーのセット 0.1 秒 スピンボタン", what="the time field with its unit")
    said += t.quiet(1.0)
    report("Tab", said)
    # The field works: nothing says it is unavailable.
    if any("パネル" in line or "無効" in line or "unavailable" in line for line in said):
        fail("Tab into the page's time field said %r" % said)
    set_time(t, "%s 秒", "the time %s with its unit after Up")
    key("Tab")
    said = t.expect(lambda line: "ボールを置く地点" in line, what="the position field")
    report("Tab", said)
    key("Tab")
    report("Tab", t.expect("実験スタート プッシュボタン"))
    run(t, "the page's run")
    print("ok: the page's keys work with Orca on; the run's start and end heard once each", flush=True)


def main():
    t = Transcript(os.environ["TRANSCRIPT"])
    t.mark = int(os.environ.get("TRANSCRIPT_FROM", "0"))
    {"wait-for-orca": wait_for_orca, "desktop": desktop, "page": page}[sys.argv[1]](t)


main()
