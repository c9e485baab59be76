"""The shape dialog as a person uses it: on a layout of 105 x 74 mm labels "Neues Shape" is dragged, its dialog
opens for the new field and is taken over; a double-click opens it again. Its picker offers every shape id, each
built shape with a thumbnail of its own; a click picks the gear 129, then the rounded rectangle 2, whose corner
inputs get different values (the top-left corner rounded, the top-right one sharp), and the fill is switched on.
Printed through "PDF-Datei", the middle of the shape is filled, a probe inside the rounded corner is empty and one
inside the sharp corner is filled; saved, opened again and saved once more, the file keeps every byte."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, click, drag, find, key, menu, type_text, wait_until,
                     window)
import desktop
from desktop import BUTTON, main_window, page_point, start_program
from shapepicker import BUILT, DIALOG, TAKE_OVER, expect_own_thumbnails, pick, thumbnails

PDF = desktop.made(os.path.join(WORK, "shape.pdf"))
PNG_STEM = os.path.join(WORK, "shape-seite")
LAYOUT = desktop.made(os.path.join(WORK, "shape.tgl"))
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre
# Where the shape is dragged, in the view's millimetres: well inside the first label.
BOX = (8, 8, 60, 42)


def new_layout(s):
    desktop.new_layout(s, across="2", down="4", size=(105, 74))


def draw_shape(s):
    click(find(main_window(s), None, "Neues Shape"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-shape", area)
    drag(*page_point(s, BOX[0], BOX[1]), *page_point(s, BOX[2], BOX[3]))
    # The dialog opens for the field just drawn; taken over as it stands, the field stays.
    d = window(s.program, DIALOG)
    click(find(d, BUTTON, TAKE_OVER))
    desktop.gone(s.program, DIALOG)
    desktop.screen_changes("drawn-shape", area, before, "the shape drawn on the label")


def open_dialog(s):
    desktop.click_at(*page_point(s, (BOX[0] + BOX[2]) / 2.0, (BOX[1] + BOX[3]) / 2.0), double=True)
    return window(s.program, DIALOG)


def every_thumbnail(s):
    d = open_dialog(s)
    # A cell drawing some other cell's picture would repeat it: only shapes that are alike at their starting
    # alter values (the rectangle and the rounded rectangles) may share one.
    expect_own_thumbnails(thumbnails(d, BUILT))
    return d


def pick_gear(s):
    pick(s, 129)


def corners(s):
    pick(s, 2)
    d = window(s.program, DIALOG)
    click(find(d, None, "Unterschiedliche Werte:"))
    for caption, value in (("Oben/links", "50"), ("Oben/rechts", "0")):
        click(find(d, None, caption))
        key("ctrl+a")
        type_text(value)
        key("Tab")
    click(find(d, "page tab", re.compile("^Rahmen")))
    fill = find(d, "check box", "Füllung:")
    if not fill.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(fill)
    click(find(d, BUTTON, TAKE_OVER))
    desktop.gone(s.program, DIALOG)


RECT_WINDOW = "Ausgaberechteck für die Textausgabe bearbeiten:"


def text_rectangle(s):
    """"Text-Rechteck bearbeiten" is enabled for the shape, ticked while its tool window shows, and each of the
    window's two buttons ends the editing."""
    button = find(main_window(s), None, "Text-Rechteck bearbeiten")
    states = lambda: button.getState()
    ticked = lambda: states().contains(desktop.pyatspi.STATE_CHECKED) or states().contains(
        desktop.pyatspi.STATE_PRESSED)
    wait_until(lambda: states().contains(desktop.pyatspi.STATE_ENABLED), "\"Text-Rechteck bearbeiten\" enabled")
    for end in ("Verwerfen", "Übernehmen"):
        click(button)
        # A tool window: the tree shows it as a filler.
        w = window(s.program, RECT_WINDOW, roles=("dialog", "frame", "window", "filler"))
        wait_until(ticked, "\"Text-Rechteck bearbeiten\" ticked")
        click(find(w, BUTTON, "Äußerer Objektrand"))
        click(find(w, BUTTON, re.compile("^%s und" % end)))
        desktop.gone(s.program, RECT_WINDOW)
        wait_until(lambda: not ticked(), "\"Text-Rechteck bearbeiten\" no longer ticked")


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def ink(p):
    return min(p[:3]) < 225


def check_pdf(s):
    pic = desktop.pdf_page(PDF, PNG_STEM)
    # Only the first label carries a field: its ink's box is the shape's.
    half_w, half_h = pic.w // 2, pic.h // 3
    xs, ys = [], []
    for y in range(0, half_h, 2):
        for x in range(0, half_w, 2):
            if ink(pic.at(x, y)):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise StepFailed("the PDF shows no shape")
    left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
    mid = pic.at((left + right) // 2, (top + bottom) // 2)
    if not ink(mid):
        raise StepFailed("the shape's middle is empty: %r" % (mid[:3],))
    # 2 mm inside each top corner (the probes allow half a millimetre of placing by mouse).
    d = 2 * DPMM
    rounded = [pic.at(left + d + e, top + d + e) for e in (-5, 0, 5)]
    sharp = [pic.at(right - d - e, top + d + e) for e in (-5, 0, 5)]
    if any(ink(p) for p in rounded):
        raise StepFailed("the rounded top-left corner is filled: %r" % ([p[:3] for p in rounded],))
    if not all(ink(p) for p in sharp):
        raise StepFailed("the sharp top-right corner is not filled: %r" % ([p[:3] for p in sharp],))


def save(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "shape")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 2 x 4 labels of 105 x 74 mm", new_layout)
    s.step("a shape dragged with \"Neues Shape\", its dialog taken over", draw_shape)
    s.step("a double-click opens the dialog; its picker shows every shape, each built one its own thumbnail",
           every_thumbnail)
    s.step("the gear 129 picked by a click", pick_gear)
    s.step("the rounded rectangle 2 with different corners and its fill, taken over", corners)
    s.step("the text rectangle edited and ended by either button", text_rectangle)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF: the middle filled, the rounded corner empty, the sharp one filled", check_pdf)
    s.step("saved", save)
    s.step("opened again with -file= and saved: the same bytes", reopen)


Scenario().run(body)
