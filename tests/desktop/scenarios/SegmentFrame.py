"""The segment frame tool as a person uses it: the button without caption in the bar "Position: " opens
"Segment-Rahmen bearbeiten ..." on the default frame (no picture, "Kein Bitmap ausgewählt.", both divisions
A-B-C, 3 and 3 segments, corners 15 %, middle segments 20 %). A green picture chosen through "Bitmap auswählen
..." shows with its red guide lines at 15 % and 85 %; dragging the left line to 60 % of the width moves the
pair to 40 % and 60 % (A is at most 40 % in this division). A click on the top left corner of the frame
preview opens the corner editor beside it; a rotation chosen there and "Verwerfen" leave the corner as it was,
as the editor opened again shows. The close box closes the window."""
import os
import re
import subprocess

from desktop import (Scenario, StepFailed, WORK, click, extents, find, find_all, gone, key, text_of,
                     type_text, wait_until, window)
import desktop
from desktop import BUTTON, main_window, start_program

DIALOG = "Segment-Rahmen bearbeiten ..."
PICTURE_DIALOG = "Informationen zum Bild:"
PNG = desktop.made(os.path.join(WORK, "gruen.png"))
RAND = 21  # the free border of the source view around the picture


def draw_picture(s):
    subprocess.run(["convert", "-size", "200x150", "xc:#00c000", PNG], check=True, capture_output=True)


def dialog(s):
    return window(s.program, DIALOG)


def open_tool(s):
    start_program(s)
    bar = find(main_window(s), "tool bar", "Position: ")
    click(find(bar, BUTTON, "Segment-Rahmen bearbeiten"))
    d = dialog(s)
    view = find(d, None, "Bildaufteilung")
    if view.description != "Kein Bitmap ausgewählt.":
        raise StepFailed("the source view says %r, not that no picture is chosen" % view.description)
    shot = desktop.Picture(desktop.screen_settles("no-picture", extents(view), "the empty source view"))
    x, y, w, h = extents(view)
    red = [1 for px, py, c in shot.ink((0, 0, w, h), inset=0) if c[0] > 180 and c[1] < 80 and c[2] < 80]
    if len(red) < 30:
        raise StepFailed("the empty source view shows no red notice")
    for caption, shown in (("Horiz.", "ABC"), ("Vertikal", "123")):
        box = find(d, "combo box", re.compile("^" + re.escape(caption)))
        if box.description != shown:
            raise StepFailed("the division %s shows %r, not %r" % (caption, box.description, shown))
    for caption, shown in (("Horizontale Segmente", "3"), ("Vertikale Segmente", "3"), ("Ecken", "15,0"),
                           ("oben/unten", "20,0"), ("links/rechts", "20,0")):
        value = text_of(find(d, ["spin button", "text"], caption)).strip()
        if value != shown:
            raise StepFailed("%s shows %r, not %r" % (caption, value, shown))


def choose_picture(s):
    d = dialog(s)
    click(find(d, BUTTON, re.compile("^Bitmap auswählen")))
    p = window(s.program, PICTURE_DIALOG, timeout=15)
    click(find(p, BUTTON, "Datei"))
    chooser = window(s.program, re.compile("^Bilddatei auswählen"), timeout=20)
    field = desktop.labelled(chooser, ["text", "entry"], "Datei oder Ordner:")
    click(field)
    key("ctrl+a")
    type_text(PNG)
    key("Return")
    gone(s.program, re.compile("^Bilddatei auswählen"))
    click(find(p, BUTTON, re.compile("^Übernehmen")))
    gone(s.program, PICTURE_DIALOG, timeout=20)
    wait_until(lambda: find(d, None, "Bildaufteilung").description == "", "the picture in the source view")


def red_lines(view):
    """The x positions of the red guide lines across the middle of the picture, as fractions of its width."""
    x, y, w, h = extents(view)
    shot = desktop.Picture(desktop.crop("guide-lines", (x, y, w, h)))
    inner = w - 2 * RAND
    xs = [px for px in range(RAND, w - RAND) if (lambda c: c[0] > 180 and c[1] < 80 and c[2] < 80)(shot.at(px, h // 2))]
    runs = []
    for px in xs:
        if runs and px - runs[-1][-1] <= 1:
            runs[-1].append(px)
        else:
            runs.append([px])
    return [(sum(r) / len(r) - RAND) / inner for r in runs]


def drag_left_line(s):
    d = dialog(s)
    view = find(d, None, "Bildaufteilung")
    lines = wait_until(lambda: (lambda l: l if len(l) == 2 else None)(red_lines(view)), "two red guide lines")
    if abs(lines[0] - 0.15) > 0.01 or abs(lines[1] - 0.85) > 0.01:
        raise StepFailed("the guide lines stand at %r, not at 15 %% and 85 %%" % lines)
    x, y, w, h = extents(view)
    inner = w - 2 * RAND
    start = x + RAND + int(0.15 * inner)
    desktop.move(start, y + h // 2)
    desktop.drag(start, y + h // 2, x + RAND + int(0.6 * inner), y + h // 2)

    def moved():
        l = red_lines(view)
        return l if len(l) == 2 and abs(l[0] - 0.4) <= 0.01 and abs(l[1] - 0.6) <= 0.01 else None
    try:
        wait_until(moved, "the guide lines at 40 % and 60 %")
    except StepFailed:
        raise StepFailed("after the drag the guide lines stand at %r" % red_lines(view))


def balloon(s):
    """The window of the segment editor: the one with the rotation buttons."""
    def look():
        for w in desktop.windows(s.program.app()):
            if find_all(w, "radio button", "90°") and find_all(w, BUTTON, "Verwerfen"):
                return w
        return None
    return wait_until(look, "the corner editor beside the cell")


def open_corner(s):
    d = dialog(s)
    preview = find(d, None, "Rahmenvorschau")
    x, y, w, h = extents(preview)
    # The frame is centred in the preview: its top left corner is the first of the picture's green.
    shot = desktop.Picture(desktop.crop("frame-preview", (x, y, w, h)))
    green = [(px, py) for py in range(0, h, 2) for px in range(0, w // 2, 2)
             if (lambda c: c[1] > 150 and c[0] < 80 and c[2] < 80)(shot.at(px, py))]
    if not green:
        raise StepFailed("the frame preview shows no picture")
    cx, cy = x + min(p[0] for p in green) + 4, y + min(p[1] for p in green) + 4
    desktop.move(cx + 2, cy + 2)
    desktop.click_at(cx, cy)
    b = balloon(s)
    bx, by, bw, bh = extents(b)
    # The balloon hangs below the top left corner cell, its beak on the cell.
    if not (by >= cy and bx < x + w // 2):
        raise StepFailed("the editor opened at %d,%d, not below the top left cell at %d,%d" % (bx, by, cx, cy))
    return b


def checked(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def cancel_restores(s):
    b = open_corner(s)
    if not checked(find(b, "radio button", "Keine")):
        raise StepFailed("the corner editor does not start on no rotation")
    click(find(b, "radio button", "90°"))
    wait_until(lambda: checked(find(b, "radio button", "90°")), "90° chosen")
    click(find(b, BUTTON, "Verwerfen"))
    wait_until(lambda: not find_all(b, BUTTON, "Verwerfen") or not desktop.showing(b), "the editor to close")
    again = open_corner(s)
    if not checked(find(again, "radio button", "Keine")) or checked(find(again, "radio button", "90°")):
        raise StepFailed("\"Verwerfen\" did not bring the corner's rotation back")
    click(find(again, BUTTON, "Verwerfen"))


def side_editor_shows_its_section(s):
    """The left side's middle cell draws the section A2 of the picture: its editor names that section and
    shows it, never "Nichts" over an empty preview."""
    d = dialog(s)
    preview = find(d, None, "Rahmenvorschau")
    x, y, w, h = extents(preview)
    shot = desktop.Picture(desktop.crop("frame-preview-side", (x, y, w, h)))
    row = [px for px in range(0, w // 2) if (lambda c: c[1] > 150 and c[0] < 80 and c[2] < 80)(shot.at(px, h // 2))]
    if not row:
        raise StepFailed("the frame preview draws nothing on its left side")
    cx, cy = x + min(row) + 4, y + h // 2
    desktop.move(cx + 2, cy + 2)
    desktop.click_at(cx, cy)
    b = balloon(s)
    boxes = find_all(b, "combo box", None)
    shown = [box.description or box.name for box in boxes]
    if "Sektion A2" not in shown:
        raise StepFailed("the side editor shows %r, not \"Sektion A2\"" % shown)
    bitmap = find(b, None, "Vorschau des Ausschnitts")
    bx, by, bw, bh = extents(bitmap)
    inner = desktop.Picture(desktop.crop("side-section", (bx, by, bw, bh)))
    green = [1 for py in range(2, bh - 2, 2) for px in range(2, bw - 2, 2)
             if (lambda c: c[1] > 150 and c[0] < 80 and c[2] < 80)(inner.at(px, py))]
    if len(green) < 20:
        raise StepFailed("the side editor's preview is empty")
    click(find(b, BUTTON, "Verwerfen"))
    wait_until(lambda: not find_all(b, BUTTON, "Verwerfen") or not desktop.showing(b), "the editor to close")


def close_box(s):
    d = dialog(s)
    click(find(d, None, "Rahmenvorschau"), dx=200, dy=200)  # inside the frame: no cell, no editor
    key("alt+F4")  # the window manager's close, as the close box
    gone(s.program, DIALOG)


def body(s):
    s.step("a green test picture", draw_picture)
    s.step("the button opens the tool on the default frame", open_tool)
    s.step("a picture chosen", choose_picture)
    s.step("the left guide line dragged to 60 %", drag_left_line)
    s.step("a rotation of the corner discarded", cancel_restores)
    s.step("the left side's editor shows the section its cell draws", side_editor_shows_its_section)
    s.step("the close box closes the tool", close_box)


Scenario().run(body)
