"""A layout that goes while one of its fields is current, the second thing many do after a first label: a text
field drawn and left selected, Ctrl+N, "Nein" to saving it, a new sheet through the assistant, "Übernehmen",
"Nein" to the favourites; then a layout of barcodes opened, a barcode made current with Ctrl+Tab, another
layout opened over it and "Nein" to saving. Each time the program goes on and the panel reads
"(Kein Objekt ausgewählt)"."""
import os
import re
import shutil

import desktop
from desktop import (Scenario, StepFailed, click, find, gone, key, main_window, menu, new_layout, start,
                     type_text, wait_until, window)
import PropertyPanel as panel

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")
OPEN_DIALOG = re.compile("^Layoutdatei öffnen")
NONE = r"^\(Kein Objekt ausgewählt\)$"
FOLDER = {}


def still_running(s, what):
    """The program goes on: it runs, and its menu opens and closes."""
    if not s.program.running():
        raise StepFailed("the program ended after %s" % what)
    menu(s.program, "Datei")
    find(s.program, "menu item", re.compile("^Neu"), timeout=5)
    key("Escape")


def text_field(s):
    desktop.draw_text_field(s, 10, 8, 50, 20, "Erstes")
    panel.expect_caption(s, r"^Text \(", "the new text field current")


def new_over_text(s):
    new_layout(s, unsaved=True)
    panel.expect_caption_any(s, NONE, "the new layout")
    still_running(s, "the new layout")
    panel.expect_caption_any(s, NONE, "the new layout, the loop turned")


def open_layout(s, name):
    menu(s.program, "Datei", re.compile("^Öffnen"))
    d = window(s.program, OPEN_DIALOG)
    field = desktop.labelled(d, ["text", "entry"], "Datei oder Ordner:")
    click(field)
    key("ctrl+a")
    type_text(FOLDER["path"])
    key("Return")
    click(find(d, None, re.compile("^" + name), timeout=15), double=True)


def barcode_current(s):
    folder = os.path.join(os.environ["HOME"], "Layouts")
    os.makedirs(folder, exist_ok=True)
    for name in ("AlleStrichcodes.tgl", "Passepartout.tgl"):
        shutil.copy(os.path.join(FIXTURES, name), os.path.join(folder, name))
    FOLDER["path"] = folder
    open_layout(s, "AlleStrichcodes")
    gone(s.program, OPEN_DIALOG, timeout=15)
    wait_until(lambda: "AlleStrichcodes" in desktop.name(main_window(s)), "the layout's name in the title", 15)
    key("ctrl+Tab")
    panel.expect_caption_any(s, r"^(Strichcode|2D-Code)", "a barcode current")


def open_over_barcode(s):
    # A layout changed since it was opened asks whether to save it first; one unchanged opens at once.
    open_layout(s, "Passepartout")
    desktop.answer_questions(s, ["Nein"], wait=2.0,
                             done=lambda: "Passepartout" in desktop.name(main_window(s)))
    gone(s.program, OPEN_DIALOG, timeout=15)
    wait_until(lambda: "Passepartout" in desktop.name(main_window(s)), "the layout's name in the title", 15)
    panel.expect_caption_any(s, NONE, "the layout opened over the barcode")
    still_running(s, "the layout opened over the barcode")
    panel.expect_caption_any(s, NONE, "the layout opened, the loop turned")


def body(s):
    s.step("start", start)
    s.step("a new layout of 3 x 8 labels", new_layout)
    s.step("a text field, current", text_field)
    s.step("Ctrl+N, not saved, a new sheet: the program goes on with no field current", new_over_text)
    s.step("a layout of barcodes opened, a barcode current", barcode_current)
    s.step("another layout opened over it: the program goes on with no field current", open_over_barcode)


Scenario().run(body)
