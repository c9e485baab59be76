"""A user whose home folder cannot be written (every folder in it read-only, as on a locked-down or a live
system): the program starts with its defaults, its window shows, and one message says that its settings cannot
be kept and why (no rights, not a full disk). A label is made on the sheet the empty start shows (the shipped
sheets could not be copied into the home) and printed into a PDF file in a folder the user may write; ended, the program asks only whether to save the layout, says nothing more and ends with exit code 0.
Started where it cannot start at all (no display to open), it ends with an exit code other than 0."""
import os
import re
import stat
import subprocess
import time

import desktop
from desktop import (BUTTON, WORK, Scenario, StepFailed, click, find, find_all, menu, role, name, windows,
                     main_window)

PDF = desktop.made(os.path.join(WORK, "nur-lesen.pdf"))
TEXT = "Hofladen"
SEEN = []  # the texts of the messages the program showed, one entry each


def lock_home(s):
    home = os.environ["HOME"]
    # What the user owns loses its write rights; what the session made for him as the administrator he could
    # never write.
    for top, dirs, files in os.walk(home, topdown=False):
        for path in [os.path.join(top, f) for f in files] + [top]:
            st = os.lstat(path)
            if st.st_uid == os.getuid() and not stat.S_ISLNK(st.st_mode):
                os.chmod(path, st.st_mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))
        if os.access(top, os.W_OK) and os.geteuid() != 0:
            raise StepFailed("the folder %s is still writable" % top)
    desktop.log("home %s made read-only" % home)


def message_text(w):
    """The window's title and every text it shows."""
    texts = [name(w), w.description] + [name(x) for x in find_all(w, ["label", "text", "static"])]
    texts += [desktop.text_of(x) for x in find_all(w, ["text", "paragraph"])]
    return " ".join(t for t in texts if t)


def answer(w):
    text = message_text(w)
    for caption in ("OK", "Ok"):
        b = next(desktop.matching(w, BUTTON, caption), None)
        if b is not None:
            if re.search(r"speicher|Schreibrechte|Berechtigung", text, re.I):
                SEEN.append(text)
                desktop.log("message %r: %s" % (name(w), text))
            click(b)
            return True
    return False


def starts_and_says_once(s):
    s.program.start()
    began = time.time()
    frame = None
    quiet_since = None
    # Until the window shows and, after it, no window asks anything for a few seconds.
    while True:
        if not s.program.running():
            raise StepFailed("the program ended (exit code %s) before its window showed" % s.program.proc.returncode)
        asked = False
        try:
            for w in windows(s.program.app()):
                if role(w) == "frame" and re.search("Tagora", name(w)):
                    frame = w
                elif role(w) in ("dialog", "alert"):
                    asked = answer(w) or asked
        except Exception:  # a window closed while it was looked at
            asked = True
        if frame is not None and not asked:
            quiet_since = quiet_since or time.time()
            if time.time() - quiet_since > desktop.scaled(3):
                break
        else:
            quiet_since = None
        if time.time() - began > desktop.START_TIMEOUT:
            raise StepFailed("no main window within %d s" % desktop.START_TIMEOUT)
        time.sleep(0.2)
    if not desktop.showing(frame):
        raise StepFailed("the main window does not show")
    desktop.screenshot("read-only-home-window")
    if len(SEEN) != 1:
        raise StepFailed("%d messages about saving, not one: %r" % (len(SEEN), SEEN))
    if not re.search(r"Schreibrechte|Berechtigung", SEEN[0]) or re.search(r"Platz|voll", SEEN[0]):
        raise StepFailed("the message does not name the missing rights as the cause: %r" % SEEN[0])


def label_made(s):
    # The shipped sheets could not be copied into the home: the sheet the empty start shows is taken.
    menu(s.program, "Etiketten", "Etikettenblatt")
    d = desktop.window(s.program, desktop.SHEET_DIALOG)
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    desktop.answer_questions(s, ["Nein", "Im Moment nicht"], wait=1.0)
    desktop.gone(s.program, desktop.SHEET_DIALOG)
    desktop.draw_text_field(s, 10, 10, 60, 25, TEXT)


def printed(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))

    def done():
        for w in windows(s.program.app()):
            go_on = find_all(w, BUTTON, "Weiter")
            if go_on:
                click(go_on[0])
        return os.path.exists(PDF) and os.path.getsize(PDF) > 0
    desktop.wait_until(done, "the PDF file", 30)
    desktop.file_written(PDF)
    words = [w[1] for w in desktop.pdf_words(PDF)]
    if TEXT not in words:
        raise StepFailed("the PDF does not show %r: %r" % (TEXT, words[:20]))


def ends_quietly(s):
    main_window(s)
    menu(s.program, "Datei", "Beenden")
    # The layout is not saved; nothing else is asked or said.
    deadline = time.time() + desktop.scaled(15)
    while s.program.running() and time.time() < deadline:
        try:
            for w in windows(s.program.app(timeout=2)):
                if role(w) in ("dialog", "alert"):
                    no = next(desktop.matching(w, BUTTON, re.compile("^&?Nein$")), None)
                    if no is not None:
                        click(no)
                    elif answer(w):
                        pass
        except Exception:
            pass
        time.sleep(0.2)
    code = s.program.wait_exit()
    if code != 0:
        raise StepFailed("the program ended with exit code %s" % code)
    if len(SEEN) != 1:
        raise StepFailed("more messages about saving at the end: %r" % SEEN[1:])


def cannot_start(s):
    env = dict(os.environ, DISPLAY=":%d" % (900 + os.getpid() % 90), QT_QPA_PLATFORM="xcb")
    r = subprocess.run([desktop.BINARY], env=env, cwd=WORK, capture_output=True, timeout=60)
    desktop.log("started without a display: exit code %d, %s" % (r.returncode, r.stderr.decode(errors="replace")[-300:]))
    if r.returncode == 0:
        raise StepFailed("the program that could not start ended with exit code 0")


def body(s):
    s.step("the home folder made read-only", lock_home)
    s.step("the window shows, one message names the missing rights", starts_and_says_once)
    s.step("a label made", label_made)
    s.step("printed into a PDF in a writable folder", printed)
    s.step("ended: only the save question, exit code 0", ends_quietly)
    s.step("a start without a display ends with an exit code other than 0", cannot_start)


Scenario().run(body)
