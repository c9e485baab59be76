"""A layout as people keep it: named as another system names it, and open in two windows at once. "tagora
-file=ETIKETT.TGL" beside ETIKETT.tgl opens ETIKETT.TGL (its name in the title); a text drawn and "Datei →
Speichern" write into ETIKETT.TGL, and ETIKETT.tgl keeps every byte. A second instance opens the same file and says
that it is open elsewhere too; it draws "VonZweitem", saves and ends. The first draws a text and saves: it asks "Layout wurde geändert" naming the file,
with "Überschreiben", "Abbrechen" and "Speichern unter ..." whole; "Abbrechen" leaves the second's bytes, and
"Überschreiben" asked for writes the first's layout. Then another program replaces the file (a copy renamed over
it) while it is open: "Speichern" asks again, and Escape leaves that program's bytes."""
import os
import re
import shutil

import desktop
from desktop import (BUTTON, WORK, StepFailed, click, draw_text_field, extents, find, key, main_window, menu,
                     start_program, wait_until, window)

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(os.path.dirname(HERE), "fixtures", "Passepartout.tgl")
LAYOUT = desktop.made(os.path.join(WORK, "ETIKETT.TGL"))
NEIGHBOUR = desktop.made(os.path.join(WORK, "ETIKETT.tgl"))
# Backups are on for a new user: each is named after its own layout.
desktop.made(os.path.join(WORK, "ETIKETT.TGL.tgbak"))
COPY = desktop.made(os.path.join(WORK, "ETIKETT.kopie"))
QUESTION = re.compile("^Layout wurde geändert")
NOTICE = re.compile("^Layout ist schon geöffnet")
SEEN = {}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def opened_by_its_name(s):
    for path in (LAYOUT, NEIGHBOUR):
        shutil.copy(FIXTURE, path)
    SEEN["fixture"] = read(FIXTURE)
    start_program(s, "-file=ETIKETT.TGL")
    wait_until(lambda: "ETIKETT.TGL" in desktop.name(main_window(s)), "ETIKETT.TGL in the title", 20)


def save(s):
    before = os.stat(LAYOUT)
    menu(s.program, "Datei", "Speichern")
    desktop.file_replaced(LAYOUT, before)


def changed_and_saved(s, text, y):
    draw_text_field(s, 4, y, 30, y + 8, text=text)
    save(s)


def named_file_holds_the_change(s):
    if read(LAYOUT) == SEEN["fixture"]:
        raise StepFailed("ETIKETT.TGL was not changed by the save")
    if read(NEIGHBOUR) != SEEN["fixture"]:
        raise StepFailed("the save changed the neighbour ETIKETT.tgl")


def started_told_it_is_open(s):
    """The program started on LAYOUT, which another has open: it says so before its main window shows."""
    s.program.start("-file=" + LAYOUT)
    said = []

    def ready():
        for w in desktop.windows(s.program.app()):
            if desktop.role(w) == "frame" and re.search("Tagora", desktop.name(w)) and said:
                return w
            if desktop.role(w) in ("dialog", "alert"):
                if NOTICE.search(desktop.name(w)) and not said:
                    said.append(w.description or "")
                    faults = desktop.buttons_whole(w, "open-elsewhere-notice")
                    if LAYOUT not in said[0]:
                        faults.append("it does not name the file (%r)" % said[0])
                    if faults:
                        raise StepFailed("the notice that the layout is open: " + "; ".join(faults))
                ok = next(desktop.matching(w, BUTTON, re.compile("^(OK|Ok)$")), None)
                if ok is not None:
                    click(ok)
        return None
    wait_until(ready, "the notice that the layout is open elsewhere, then the main window", desktop.START_TIMEOUT,
               scale=False)


def second_window(s):
    first = s.program
    s.program = desktop.Program()
    try:
        started_told_it_is_open(s)
        wait_until(lambda: "ETIKETT.TGL" in desktop.name(main_window(s)), "ETIKETT.TGL in the second title", 20)
        changed_and_saved(s, "VonZweitem", 14)
        SEEN["second"] = read(LAYOUT)
        menu(s.program, "Datei", "Beenden")
        s.program.wait_exit(20)
    finally:
        s.program.stop()
        s.program = first


def asked(s):
    menu(s.program, "Datei", "Speichern")
    q = window(s.program, QUESTION, roles=("dialog", "alert", "window"))
    said = q.description or ""
    faults = []
    if LAYOUT not in said:
        faults.append("it does not name the file (%r)" % said)
    names = [desktop.name(b) for b in desktop.find_all(q, BUTTON)]
    if sorted(names) != sorted(["Überschreiben", "Abbrechen", "Speichern unter ..."]):
        faults.append("the buttons are %r" % names)
    faults += desktop.buttons_whole(q, "changed-on-disk-question")
    x, y, w, h = extents(q)
    if w > 1280:
        faults.append("the question is %d px wide" % w)
    if faults:
        raise StepFailed("the question before the save: " + "; ".join(faults))
    return q


def holds(what, expected):
    # The save ended with the question gone; the main window answers again, and the file is what it was.
    if read(LAYOUT) != expected:
        raise StepFailed("the file does not hold %s" % what)


def cancel_keeps_the_second(s):
    draw_text_field(s, 4, 24, 30, 32, text="Dritte")
    q = asked(s)
    click(find(q, BUTTON, "Abbrechen"))
    desktop.gone(s.program, QUESTION)
    main_window(s)
    holds("the second window's save", SEEN["second"])


def overwrite_when_asked(s):
    before = os.stat(LAYOUT)
    q = asked(s)
    click(find(q, BUTTON, "Überschreiben"))
    desktop.gone(s.program, QUESTION)
    desktop.file_replaced(LAYOUT, before)
    if read(LAYOUT) == SEEN["second"]:
        raise StepFailed("Überschreiben left the second window's bytes")


def replaced_by_another_program(s):
    with open(COPY, "wb") as f:
        f.write(SEEN["second"])
        f.flush()
        os.fsync(f.fileno())
    os.replace(COPY, LAYOUT)
    draw_text_field(s, 40, 24, 66, 32, text="Vierte")
    asked(s)
    key("Escape")
    desktop.gone(s.program, QUESTION)
    main_window(s)
    holds("the other program's bytes", SEEN["second"])
    if read(NEIGHBOUR) != SEEN["fixture"]:
        raise StepFailed("the neighbour ETIKETT.tgl changed")


def body(s):
    s.step("tagora -file=ETIKETT.TGL beside ETIKETT.tgl", opened_by_its_name)
    s.step("a text drawn, Speichern", changed_and_saved, "Erste", 4)
    s.step("ETIKETT.TGL holds it, ETIKETT.tgl is unchanged", named_file_holds_the_change)
    s.step("a second window on the same file is told so, saves and ends", second_window)
    s.step("the first saves: asked, Abbrechen keeps the second's bytes", cancel_keeps_the_second)
    s.step("saved again: Überschreiben writes the first's layout", overwrite_when_asked)
    s.step("replaced by another program: asked, Escape keeps its bytes", replaced_by_another_program)


desktop.Scenario().run(body)
