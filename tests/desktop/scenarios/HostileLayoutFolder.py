"""A folder of layouts that also holds what no layout is, each named as one: a FIFO nobody writes to, a link to it,
a link to /dev/zero and a sparse file of 10 GB. The open dialog shows the folder (its tiles are made on its worker,
which reads every layout's thumbnail); the link to the FIFO chosen there is refused at once with a German message,
and the real layout chosen next opens."""
import os
import re
import shutil
import time

import desktop
from desktop import BUTTON, StepFailed, click, find, gone, key, main_window, menu, start_program, type_text, window

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")
TEN_GB = 10 << 30
OPEN_DIALOG = re.compile("^Layoutdatei öffnen")
FOLDER = {}


def fill_folder(s):
    # In the home, whose files are the session user's own: the program may read them, and writes none of them.
    folder = os.path.join(os.environ["HOME"], "Fremde Layouts")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(FIXTURES, "Passepartout.tgl"), os.path.join(folder, "Echt.tgl"))
    shutil.copy(os.path.join(FIXTURES, "Mengentext16.tgl"), os.path.join(folder, "Zweites.tgl"))
    os.mkfifo(os.path.join(folder, "Pipe.tgl"))
    os.symlink(os.path.join(folder, "Pipe.tgl"), os.path.join(folder, "Pipeverweis.tgl"))
    os.symlink("/dev/zero", os.path.join(folder, "Null.tgl"))
    with open(os.path.join(folder, "Gross.tgl"), "wb") as f:
        f.truncate(TEN_GB)
    FOLDER["path"] = folder
    desktop.log("%s: %s" % (folder, ", ".join(sorted(os.listdir(folder)))))


def start(s):
    start_program(s)


def open_dialog_on_folder(s):
    menu(s.program, "Datei", re.compile("^Öffnen"))
    d = window(s.program, OPEN_DIALOG)
    field = desktop.labelled(d, ["text", "entry"], "Datei oder Ordner:")
    click(field)
    key("ctrl+a")
    type_text(FOLDER["path"])
    key("Return")
    # Every name has its tile, the real layouts as well as the links to a FIFO and a device and the large file.
    for name in ("Echt", "Zweites", "Pipeverweis", "Null", "Gross"):
        find(d, None, re.compile("^" + name), timeout=15)
    desktop.screenshot("hostile-layout-folder")


def fifo_is_refused(s):
    # The dialog's thread is free while its worker made the tiles: a tile's double click is taken at once.
    d = window(s.program, OPEN_DIALOG)
    # The dialog lists no FIFO itself, but a link to one: that is the name a user can choose.
    click(find(d, None, re.compile("^Pipeverweis")), double=True)
    began = time.time()
    message = window(s.program, "Layout nicht geöffnet", roles=("dialog", "alert"), timeout=10)
    desktop.log("the FIFO was refused after %.1f s" % (time.time() - began))
    desktop.screenshot("hostile-layout-fifo-refused")
    click(find(message, BUTTON, re.compile("^&?(OK|Ok|Schließen)$")))
    gone(s.program, "Layout nicht geöffnet")


def real_layout_opens(s):
    menu(s.program, "Datei", re.compile("^Öffnen"))
    d = window(s.program, OPEN_DIALOG)
    field = desktop.labelled(d, ["text", "entry"], "Datei oder Ordner:")
    click(field)
    key("ctrl+a")
    type_text(FOLDER["path"])
    key("Return")
    tile = find(d, None, re.compile("^Echt"), timeout=15)
    click(tile, double=True)
    gone(s.program, OPEN_DIALOG, timeout=15)
    desktop.wait_until(lambda: "Echt" in desktop.name(main_window(s)), "the layout's name in the title", 15)
    desktop.screenshot("hostile-layout-real-opened")


def quits(s):
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.0)
    s.program.wait_exit(timeout=desktop.scaled(10))


def body(s):
    s.step("a folder of two layouts beside a FIFO, links to it and to /dev/zero and a 10 GB file", fill_folder)
    s.step("the program starts", start)
    s.step("the open dialog shows the folder with a tile for each name", open_dialog_on_folder)
    s.step("the FIFO chosen is refused at once with a German message", fifo_is_refused)
    s.step("the real layout chosen opens", real_layout_opens)
    s.step("the program ends", quits)


desktop.Scenario().run(body)
