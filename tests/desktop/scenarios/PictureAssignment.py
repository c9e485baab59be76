"""Pictures given to the characters of a new picture font in "Grafiken zuordnen:": a folder of 2,000 pictures
chosen in the folder tree lists at once and its previews fill in (a TIFF is not offered); a picture dragged
onto "A" shows "A" at the file, dragged on from "A" to "B" leaves "A" empty, the delete button of "B" empties
it; a selected file and the key "B" give it to "B"; "Übernehmen" takes it over, and the dialog opened again
starts in the same folder with the file marked "B"."""
import os
import re
import shutil
import subprocess

from desktop import (Scenario, StepFailed, click, drag, extents, find, find_all, gone, key, menu, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, main_window, start

MANAGER = "Verwaltung der Grafikschriften:"
EDITOR = "Neue Grafikschrift festlegen ..."
DIALOG = "Grafiken zuordnen:"
FOLDER = os.path.join(os.path.expanduser("~"), "Bilderordner")
RED, GREEN = "0000-rot.png", "0001-gruen.png"


def make_pictures(s):
    os.makedirs(FOLDER, exist_ok=True)
    for name, colour in ((RED, "#e01010"), (GREEN, "#10a020"), ("grau.png", "#607080")):
        subprocess.run(["convert", "-size", "120x160", "xc:" + colour, os.path.join(FOLDER, name)], check=True)
    for i in range(2, 2000):
        shutil.copy(os.path.join(FOLDER, "grau.png"), os.path.join(FOLDER, "%04d-grau.png" % i))
    os.remove(os.path.join(FOLDER, "grau.png"))
    subprocess.run(["convert", "-size", "20x20", "xc:white", os.path.join(FOLDER, "0000-bild.tif")], check=True)


def open_dialog(s):
    e = window(s.program, EDITOR)
    click(find(e, BUTTON, re.compile("^Grafiken zuordnen")))
    return window(s.program, DIALOG, timeout=15)


def open_editor(s):
    menu(s.program, "Verwaltung", re.compile("^Grafikschriften"))
    m = window(s.program, MANAGER)
    click(find(m, BUTTON, re.compile("Hinzufügen")))
    window(s.program, EDITOR)


def file_list(d):
    return find(d, None, "Grafikdateien")


def file_item(d, pattern):
    return find(file_list(d), "list item", pattern, timeout=15)


def slot(d, ch):
    return find(d, None, "Zeichen " + ch)


def slot_shows(d, ch, text):
    wait_until(lambda: slot(d, ch).description == text, "slot %s showing %r (it shows %r)" %
               (ch, text, slot(d, ch).description), 8)


def red_in(rect):
    """Whether the screen holds the red picture inside rect."""
    x, y, w, h = rect
    shot = desktop.crop("assignment-preview", (x, y, w, h))
    r = subprocess.run(["convert", shot, "-fuzz", "12%", "-fill", "black", "+opaque", "#e01010", "-fill", "white",
                        "-opaque", "#e01010", "-colorspace", "Gray", "-format", "%[fx:mean*w*h]", "info:"],
                       capture_output=True, text=True)
    return float(r.stdout.strip() or 0) > 500


def choose_folder(s):
    d = open_dialog(s)
    # The tree starts in the home folder with its subfolders shown; typing a folder's name goes to it, as
    # in any tree (a click in the tree gives it the keys first).
    tree = find(d, "tree", "Suchen in")
    click(tree, dx=extents(tree)[2] // 2, dy=8)
    type_text("Bilderordner")
    item = file_item(d, RED)
    # The previews in view are made at once: the red picture shows in its frame.
    wait_until(lambda: red_in(extents(file_item(d, RED))), "the preview of " + RED, 10)
    if find_all(file_list(d), "list item", re.compile(r"\.tif$")):
        raise StepFailed("a TIFF picture is offered")
    desktop.log("the folder lists from %s" % desktop.name(item))


def drag_to_a(s):
    d = window(s.program, DIALOG)
    x1, y1 = desktop.centre(file_item(d, RED))
    x2, y2 = desktop.centre(slot(d, "A"))
    drag(x1, y1, x2, y2, steps=20)
    slot_shows(d, "A", RED)
    file_item(d, RED + " (Zeichen A)")


def move_a_to_b(s):
    d = window(s.program, DIALOG)
    x1, y1 = desktop.centre(slot(d, "A"))
    x2, y2 = desktop.centre(slot(d, "B"))
    drag(x1, y1 + 10, x2, y2 + 10, steps=20)
    slot_shows(d, "B", RED)
    slot_shows(d, "A", "leer")
    file_item(d, RED + " (Zeichen B)")


def delete_b(s):
    d = window(s.program, DIALOG)
    click(find(slot(d, "B"), BUTTON, "Entfernt die Grafik"))
    slot_shows(d, "B", "leer")
    file_item(d, re.compile("^" + re.escape(RED) + "$"))


def type_b(s):
    d = window(s.program, DIALOG)
    click(file_item(d, GREEN))
    type_text("B")
    slot_shows(d, "B", GREEN)
    file_item(d, GREEN + " (Zeichen B)")
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    gone(s.program, DIALOG)


def same_folder_again(s):
    d = open_dialog(s)
    # The file list is the folder's again, with the file of "B" marked.
    file_item(d, GREEN + " (Zeichen B)")
    slot_shows(d, "B", GREEN)
    click(find(d, BUTTON, re.compile("^Verwerfen")))
    gone(s.program, DIALOG)


def body(s):
    s.step("a folder of 2,000 pictures and a TIFF", make_pictures)
    s.step("start", start)
    s.step("the editor of a new picture font", open_editor)
    s.step("the folder chosen in the tree lists its pictures with previews", choose_folder)
    s.step("a picture dragged onto A", drag_to_a)
    s.step("the picture moved from A to B", move_a_to_b)
    s.step("the delete button of B empties it", delete_b)
    s.step("a selected file and the key B", type_b)
    s.step("opened again: the same folder, the file marked B", same_folder_again)


Scenario().run(body)
