"""A recent layout on a share that no longer answers (a FUSE file system of the tests' own, hungshare.py, whose
every look waits for ever, typed as an sshfs share): the main window shows within 5 s and Datei → Öffnen opens;
it shows the folder of the layout open now, and the share's place in its folder tree, expanded, says that it
does not answer. The layout opened at the start from a folder of the home (a USB stick, say) has not become the
program's working folder, which would keep that folder from being unmounted. Skipped, with the reason, where the
machine or the session's user cannot mount a FUSE file system."""
import os
import re
import shutil
import sys
import time

import desktop
from desktop import click, find, gone, key, main_window, menu, window

HUNG_SHARE = True

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")
OPEN_DIALOG = re.compile("^Layoutdatei öffnen")
SHARE = os.environ.get("TAGORA_HUNG_SHARE", "")
STICK = os.path.join(os.environ["HOME"], "Stick")
LAYOUT = os.path.join(STICK, "Etikett.tgl")


def recent_layout_on_the_share(s):
    os.makedirs(STICK, exist_ok=True)
    shutil.copy(os.path.join(FIXTURES, "Passepartout.tgl"), LAYOUT)
    folder = os.path.join(os.environ["XDG_DATA_HOME"], "KaltoSoft")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "TGA.opt"), "wb") as f:
        f.write(("[Update]\r\nIntervall=4\r\n[History]\r\n00000000=%s/Layouts/Alt.tgl\r\n" % SHARE).encode("utf-8"))


def window_shows_within_five_seconds(s):
    began = time.time()
    s.program.start("-file=" + LAYOUT)
    main_window(s)
    took = time.time() - began
    desktop.log("the main window showed after %.1f s" % took)
    # Without the share the start takes a moment; with the start waiting on it, it never came.
    if took > desktop.scaled(5):
        raise desktop.StepFailed("the main window took %.1f s" % took)
    desktop.answer_questions(s, ["OK", "Ok"], wait=2.0)
    desktop.wait_until(lambda: "Etikett" in desktop.name(main_window(s)), "the layout's name in the title", 15)


def layout_folder_is_not_the_working_folder(s):
    cwd = os.readlink("/proc/%d/cwd" % s.program.proc.pid)
    desktop.log("the program's working folder: %s" % cwd)
    for held in (STICK, SHARE):
        if cwd == held or cwd.startswith(held + "/"):
            raise desktop.StepFailed("the program holds %s open as its working folder" % held)


def open_dialog_opens(s):
    began = time.time()
    menu(s.program, "Datei", re.compile("^Öffnen"))
    d = window(s.program, OPEN_DIALOG, timeout=desktop.scaled(5))
    desktop.log("the open dialog showed after %.1f s" % (time.time() - began))
    # It shows the folder of the layout open now, with its tile.
    find(d, None, re.compile("^Etikett$"), timeout=desktop.scaled(5))
    # The share's place, expanded, says that it does not answer; the dialog goes on answering.
    # (Known already when the look at the recent layouts after the start has given up on it.)
    name = os.path.basename(SHARE)
    place = find(d, None, re.compile("^" + re.escape(name) + r"( \(antwortet nicht\))?$"), timeout=desktop.scaled(5))
    if "antwortet nicht" not in desktop.name(place):
        click(place)
        key("Right")
    find(d, None, re.compile("^" + re.escape(name) + r" \(antwortet nicht\)$"), timeout=desktop.scaled(5))
    desktop.screenshot("hung-share-open-dialog")
    key("Escape")
    gone(s.program, OPEN_DIALOG)


def release_share():
    # The looks that wait on the share (threads the program left to it) end only when it answers: the
    # process is gone only then, as with a real share.
    release = os.environ.get("TAGORA_HUNG_SHARE_RELEASE")
    if release and not os.path.exists(release):
        with open(desktop.made(release), "w"):
            pass


def ended(pid):
    """Whether the program's main thread has ended (threads left waiting on the share keep the process)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def quits(s):
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.0)
    desktop.wait_until(lambda: ended(s.program.proc.pid), "the program's end", 15)
    release_share()
    s.program.wait_exit(timeout=10)


def body(s):
    try:
        s.step("a recent layout on a share that never answers, and a layout on a stick", recent_layout_on_the_share)
        s.step("started with the stick's layout, the main window shows within 5 s", window_shows_within_five_seconds)
        s.step("the stick's folder is not the program's working folder", layout_folder_is_not_the_working_folder)
        s.step("Datei → Öffnen opens and says the share does not answer", open_dialog_opens)
        s.step("the program ends", quits)
    finally:
        release_share()


if not SHARE:
    desktop.log("skipped: no file system that never answers: %s" % os.environ.get("TAGORA_HUNG_SHARE_MISSING", "?"))
    print("skipped: %s" % os.environ.get("TAGORA_HUNG_SHARE_MISSING", "?"))
    sys.exit(77)
desktop.Scenario().run(body)
