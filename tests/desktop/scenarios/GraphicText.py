"""A picture font made from drawn pictures and used: "Grafikschriften ..." adds a font whose "A" and "B"
are two PNG files, "&Übernehmen" writes it into the picture-font folder, "Neuer Grafiktext" draws a field
that writes "ABBA" with those pictures on the label."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, click, drag, extents, find, find_all, gone, key, menu, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, crop, label_area, main_window, new_layout, page_point, start_program

PICTURES = {"A": desktop.made(os.path.join(WORK, "zeichen-a.png")),
            "B": desktop.made(os.path.join(WORK, "zeichen-b.png"))}
MANAGER = "Verwaltung der Grafikschriften:"
EDITOR = "Neue Grafikschrift festlegen ..."
FIELD_DIALOG = "Eigenschaften des Grafiktextes:"


def draw_pictures(s):
    # Dark blocks, so that the placed characters show as ink on the white label.
    for colour, path in (("#102080", PICTURES["A"]), ("#801020", PICTURES["B"])):
        r = desktop.subprocess.run(["convert", "-size", "200x260", "xc:" + colour, path], capture_output=True)
        if r.returncode != 0 or not os.path.exists(path):
            raise StepFailed("could not draw the test picture " + path)


def type_file_name(dialog, text):
    boxes = [t for t in find_all(dialog, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(text)
    key("Return")


def make_font(s):
    menu(s.program, "Verwaltung", re.compile("^Grafikschriften"))
    m = window(s.program, MANAGER)
    click(find(m, BUTTON, re.compile("Hinzufügen")))
    e = window(s.program, EDITOR)
    desktop.time.sleep(1.5)
    for ch, path in PICTURES.items():
        click(find(e, BUTTON, "Grafik laden für " + ch))
        fd = window(s.program, re.compile("Grafik laden"), roles=("dialog", "file chooser"))
        type_file_name(fd, path)
        gone(s.program, re.compile("^Grafik laden"))
    click(find(e, BUTTON, re.compile("bernehmen")))
    fd = window(s.program, re.compile("Grafikschrift speichern"), roles=("dialog", "file chooser"))
    # The dialog starts in the picture-font folder: the name alone saves there.
    type_file_name(fd, "Kreide")
    gone(s.program, EDITOR)
    m = window(s.program, MANAGER)
    find(m, "list item", "Kreide")
    click(find(m, BUTTON, re.compile("Schließen")))
    gone(s.program, MANAGER)


def count_ink(path):
    r = desktop.subprocess.run(["convert", path, "-colorspace", "Gray", "-threshold", "50%", "-negate", "-format",
                                "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    return int(round(float(r.stdout.strip() or 0)))


def draw_graphic_text(s):
    before = count_ink(crop("before-graphic-text", label_area(s)))
    w = main_window(s)
    click(find(w, None, "Neuer Grafiktext"))
    drag(*page_point(s, 5, 5), *page_point(s, 65, 32))
    d = window(s.program, FIELD_DIALOG)
    click(find(d, None, "Text"))
    type_text("ABBA")
    desktop.time.sleep(1.0)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, FIELD_DIALOG)
    desktop.click_at(*page_point(s, 120, 60))
    desktop.time.sleep(1.0)
    after = count_ink(crop("graphic-text", label_area(s)))
    # Four characters of 20 mm height: far more dark pixels than the empty label.
    if after - before < 2000:
        raise StepFailed("the graphic text shows no pictures (%d dark pixels more)" % (after - before))


def body(s):
    s.step("draw two test pictures", draw_pictures)
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("add a picture font with two characters", make_font)
    s.step("draw a graphic text with that font", draw_graphic_text)


Scenario().run(body)
