"""The work area as a person sees it: drawing, moving and sizing a field and dragging a rubber band leave no
dotted outline behind, and the "Komplettes Blatt" tab shows the whole sheet with every label and its text."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, click, drag, extents, find, find_all, gone, key, type_text, window,
                     windows)
import desktop
from desktop import BUTTON, crop, label_area, main_window, new_layout, page_point, start_program

# The dotted outlines of fields being drawn, moved or sized are pure blue.
OUTLINE = "rgb(0,0,255)"


def count_colour(path, colour):
    """Pixels of exactly that colour."""
    r = desktop.subprocess.run(["convert", path, "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque",
                                colour, "-format", "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    return int(round(float(r.stdout.strip() or 0)))


def count_ink(path):
    """Pixels darker than the work area's light grey."""
    r = desktop.subprocess.run(["convert", path, "-colorspace", "Gray", "-threshold", "90%", "-negate", "-format",
                                "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    return int(round(float(r.stdout.strip() or 0)))


def no_outline(s, what):
    n = count_colour(desktop.screen_settles(re.sub(r"\W+", "-", what), label_area(s)), OUTLINE)
    if n > 0:
        raise StepFailed("%s left %d pixels of dotted outline on the screen" % (what, n))


FIELD = {}


def draw_field(s):
    w = main_window(s)
    click(find(w, None, "Neuer Text"))
    # On the 70 x 37 mm label, from (10, 8) to (50, 28) mm.
    drag(*page_point(s, 10, 8), *page_point(s, 50, 28))
    d = window(s.program, "Eigenschaften des Textes:")
    faults = desktop.buttons_whole(d, "text-dialog")
    if faults:
        raise StepFailed("the text dialog's buttons: " + "; ".join(faults))
    fields = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not fields:
        raise StepFailed("no text box in the text dialog")
    click(fields[0])
    type_text("Probe")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, "Eigenschaften des Textes:")
    no_outline(s, "drawing a field")


def field_rect(s):
    """Position and size of the current field in millimetres, as the panel "Aktuelles Objekt" shows them."""
    names = [desktop.name(l) for l in find_all(main_window(s), "label")]
    number = r"(-?\d+,\d+) mm"
    pos = [re.match("^%s / %s$" % (number, number), n) for n in names]
    size = [re.match("^%s × %s$" % (number, number), n) for n in names]
    pos, size = [m for m in pos if m], [m for m in size if m]
    if not pos or not size:
        raise StepFailed("the panel shows no position and size of the field")
    f = lambda t: float(t.replace(",", "."))
    return f(pos[0].group(1)), f(pos[0].group(2)), f(size[0].group(1)), f(size[0].group(2))


def shown_rect(s):
    """field_rect once the panel has caught up with the field."""
    return desktop.until_holds(lambda: field_rect(s), "the field's position and size in the panel")


def move_field(s):
    x, y, w, h = shown_rect(s)
    # The body of the field by 8 mm to the right.
    drag(*page_point(s, x + w / 2, y + h / 2), *page_point(s, x + w / 2 + 8, y + h / 2))

    def moved():
        if abs(field_rect(s)[0] - (x + 8)) > 1.5:
            raise StepFailed("the field did not move")
    desktop.until_holds(moved, "the field moved")
    no_outline(s, "moving the field")


def size_field(s):
    x, y, w, h = shown_rect(s)
    # The bottom-right handle, a square just outside the corner, 8 mm farther out.
    hx, hy = page_point(s, x + w, y + h)
    hx, hy = hx + 7, hy + 7
    desktop.move(hx, hy)
    desktop.settle()  # the work area has seen the pointer over the handle
    drag(hx, hy, *page_point(s, x + w + 8, y + h + 4))

    def grown():
        if field_rect(s)[2] < w + 4:
            raise StepFailed("the field did not grow")
    desktop.until_holds(grown, "the field grown")
    no_outline(s, "sizing the field")


def rubber_band(s):
    # On the empty page beside the label, where the band selects nothing.
    desktop.click_at(*page_point(s, 120, 60))
    area = label_area(s)
    before = crop("before-band", area)
    drag(*page_point(s, 120, 60), *page_point(s, 190, 130))
    after = desktop.screen_settles("after-band", area)
    r = desktop.subprocess.run(["compare", "-metric", "AE", before, after, "null:"], capture_output=True, text=True)
    if int(float(r.stderr.split()[0] or 0)) > 0:
        raise StepFailed("the rubber band stays on the screen after the button is up")


def whole_sheet(s):
    w = main_window(s)
    label = crop("label-view", label_area(s))
    click(find(w, "page tab", "Komplettes Blatt"))
    desktop.screen_changes("sheet-view", label_area(s), label, "the whole sheet in the work area")
    sheet = desktop.screen_settles("sheet-view", label_area(s))
    # 24 labels with their outlines and their text: far more ink than a blank page, which has none.
    ink = count_ink(sheet)
    if ink < 24 * 20:
        raise StepFailed("the whole sheet shows almost nothing (%d dark pixels)" % ink)
    r = desktop.subprocess.run(["compare", "-metric", "AE", label, sheet, "null:"], capture_output=True, text=True)
    if int(float(r.stderr.split()[0] or 0)) == 0:
        raise StepFailed("the whole-sheet tab shows the label view")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("draw a text field: its dialog's buttons whole, no outline stays", draw_field)
    s.step("move it: no outline stays", move_field)
    s.step("size it: no outline stays", size_field)
    s.step("a rubber band: it goes with the button", rubber_band)
    s.step("the whole sheet shows every label", whole_sheet)


Scenario().run(body)
