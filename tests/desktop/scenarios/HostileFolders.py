"""The program's own folders hold what no picture is: a FIFO that nobody writes to and a sparse file of 10 GB, each
named as a picture, in "Strukturen/" (read at start) and in "Füllmuster/Texturen/" (read by the loader thread). The
program starts as fast as it started without them, its window answers input, and it ends within two seconds of
Datei → Beenden: nothing waits for the FIFO and nothing reads the large file."""
import os
import time

import desktop
from desktop import StepFailed, main_window, menu, start_program

TEN_GB = 10 << 30
FOLDERS = ("Strukturen", os.path.join("Füllmuster", "Texturen"))
START = {}


def common_files():
    """The folder "Gemeinsame Dateien" that the first start made in the home."""
    for root, dirs, _ in os.walk(os.environ["HOME"]):
        if os.path.basename(root) == "Gemeinsame Dateien" and ("Füllmuster" in dirs or "Strukturen" in dirs):
            return root
    raise StepFailed("the first start made no folder \"Gemeinsame Dateien\" in the home")


def first_start(s):
    began = time.time()
    start_program(s)
    START["plain"] = time.time() - began
    desktop.log("plain start: %.1f s" % START["plain"])
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.0)
    s.program.wait_exit()


def fill_folders(s):
    base = common_files()
    for folder in FOLDERS:
        path = os.path.join(base, folder)
        os.makedirs(path, exist_ok=True)
        os.mkfifo(os.path.join(path, "pipe.png"))
        big = os.path.join(path, "gross.png")
        with open(big, "wb") as f:
            f.truncate(TEN_GB)
        desktop.log("%s: a FIFO and a sparse file of %d bytes" % (path, os.path.getsize(big)))


def start_with_them(s):
    began = time.time()
    start_program(s)
    took = time.time() - began
    desktop.log("start with the FIFOs and large files: %.1f s (plain %.1f s)" % (took, START["plain"]))
    # The usual start: as long as the plain one, with room for a loaded machine's jitter.
    allowed = START["plain"] * 1.5 + desktop.scaled(3)
    if took > allowed:
        raise StepFailed("the start took %.1f s, the plain one %.1f s" % (took, START["plain"]))


def answers_input(s):
    # A menu opened by a click shows its entries: the window's thread is free.
    main_window(s)
    menu(s.program, "Datei")

    def quit_entry_shows():
        return any(desktop.showing(i) for w in desktop.windows(s.program.app())
                   for i in desktop.matching(w, "menu item", "Beenden"))
    desktop.wait_until(quit_entry_shows, "the menu Datei to open", timeout=5)
    desktop.screenshot("hostile-folders-menu")
    desktop.key("Escape")


def quits_promptly(s):
    menu(s.program, "Datei", "Beenden")
    began = time.time()
    # Nothing was changed: the program asks nothing and ends.
    s.program.wait_exit(timeout=2)
    desktop.log("ended %.1f s after Datei → Beenden" % (time.time() - began))


def body(s):
    s.step("first start, without the files", first_start)
    s.step("a FIFO and a 10 GB file in the structures and textures folders", fill_folders)
    s.step("the start is as quick as without them", start_with_them)
    s.step("the window answers input", answers_input)
    s.step("the program ends within 2 s of Datei → Beenden", quits_promptly)


desktop.Scenario().run(body)
