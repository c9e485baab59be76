"""A save that fails at exit keeps the work: a layout saved, changed, then the disk stops taking more (a
limit on the size of the program's files, set on the running program as a full disk would stop it), "Datei →
Beenden" and "Ja" to saving. The window stays open with a message that names the file, says why and that the
old file is unchanged, without advice to quit; the file on the disk keeps every byte and no temporary file is
left. Once the disk takes files again, "Beenden" and "Ja" save the change, which was there all the while."""
import glob
import os
import re
import resource

import desktop
from desktop import (BUTTON, WORK, StepFailed, answer_questions, click, draw_text_field, extents, find, main_window,
                     menu, new_layout, save_layout_as, start_program, wait_until, window)

LAYOUT = desktop.made(os.path.join(WORK, "Sicher.tgl"))
# Backups are on for a new user: the second save keeps the first as Sicher.tgbak.
BACKUP = desktop.made(os.path.join(WORK, "Sicher.tgbak"))
SAVED = {}
MESSAGE = re.compile("^Layout nicht gespeichert")


def saved_layout(s):
    new_layout(s)
    draw_text_field(s, 10, 8, 50, 20, text="Erste")
    save_layout_as(s, LAYOUT)
    with open(LAYOUT, "rb") as f:
        SAVED["bytes"] = f.read()
    if len(SAVED["bytes"]) < 2048:
        raise StepFailed("the saved layout has only %d bytes: too few to cut" % len(SAVED["bytes"]))


def changed(s):
    draw_text_field(s, 10, 22, 50, 34, text="Zweite")


def limit(s, size):
    hard = resource.prlimit(s.program.proc.pid, resource.RLIMIT_FSIZE)[1]
    resource.prlimit(s.program.proc.pid, resource.RLIMIT_FSIZE, (size, hard))


def disk_full(s):
    # Less than half of what the layout took before: the save must fail in the middle of its file.
    limit(s, len(SAVED["bytes"]) // 2)


def quit_and_save(s):
    menu(s.program, "Datei", "Beenden")
    answer_questions(s, ["Ja", "&Ja"], wait=2.0)


def the_window_stays(s):
    msg = window(s.program, MESSAGE, timeout=20, roles=("dialog", "alert", "window"))
    said = msg.description or ""
    desktop.log("the message says: %r" % said)
    desktop.screenshot("save-failed-message")
    faults = []
    if LAYOUT not in said:
        faults.append("the file is not named")
    if "unverändert" not in said:
        faults.append("it does not say that the old file is unchanged")
    if "Grund:" not in said:
        faults.append("it gives no cause")
    if re.search("beenden", said, re.I):
        faults.append("it advises to quit")
    x, y, w, h = extents(msg)
    if x < 0 or w > 1280:
        faults.append("the message window is %d px wide at %d" % (w, x))
    if faults:
        raise StepFailed("the message after the failed save: " + "; ".join(faults))
    click(find(msg, BUTTON, re.compile("^(OK|Ok)$")))
    desktop.gone(s.program, MESSAGE)
    if not s.program.running():
        raise StepFailed("the program ended after the failed save")
    main_window(s)
    with open(LAYOUT, "rb") as f:
        if f.read() != SAVED["bytes"]:
            raise StepFailed("the layout on the disk changed although the save failed")
    left = [p for p in glob.glob(os.path.join(WORK, "*")) if re.search(r"~tgl|~tgbak", p)]
    if left:
        raise StepFailed("temporary files left: " + ", ".join(left))


def disk_free_again(s):
    limit(s, resource.RLIM_INFINITY)


def the_change_is_saved(s):
    s.program.wait_exit(20)
    with open(LAYOUT, "rb") as f:
        now = f.read()
    if now == SAVED["bytes"]:
        raise StepFailed("the layout saved at exit has not the change")
    with open(BACKUP, "rb") as f:
        if f.read() != SAVED["bytes"]:
            raise StepFailed("the backup is not the layout saved before")


def body(s):
    s.step("start", start_program)
    s.step("a layout saved", saved_layout)
    s.step("a second text field drawn", changed)
    s.step("the disk takes no more", disk_full)
    s.step("Datei → Beenden, Ja", quit_and_save)
    s.step("the window stays with the message and the old file", the_window_stays)
    s.step("the disk takes files again", disk_free_again)
    s.step("Datei → Beenden, Ja again", quit_and_save)
    s.step("the program ended with the change saved", the_change_is_saved)


desktop.Scenario().run(body)
