"""The decorative frame and the rich-text field as a person meets them: "Neuer Rahmen" drags a frame of three
lines across the label (its dialog taken over as it opens), "Neuer Mengentext" an empty rich-text field inside it (its dialog taken over as it opens). Saved and opened again with
-file=, both are there: printed through "PDF-Datei", the frame's three lines (blue, red, blue) are on paper
with nothing filled inside them; saved and opened once more, the layout file keeps every byte."""
import os
import re

from desktop import Scenario, StepFailed, WORK, click, drag, find, window, windows
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

PDF = desktop.made(os.path.join(WORK, "rahmen.pdf"))
PNG_STEM = os.path.join(WORK, "rahmen-seite")
LAYOUT = desktop.made(os.path.join(WORK, "rahmen.tgl"))
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre

# Where the fields are drawn on the first label, in millimetres (left, top, right, bottom).
FRAME = (3, 3, 67, 34)
MENGE = (12, 9, 58, 28)


def drawn(s, tool, box, dialog=None):
    """Draws a field with tool over box; a tool whose field opens its dialog at once (dialog) has it taken
    over as it stands, and no other window may open."""
    click(find(main_window(s), None, tool))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-" + tool, area)
    drag(*page_point(s, box[0], box[1]), *page_point(s, box[2], box[3]))
    if dialog:
        d = desktop.window(s.program, dialog)
        click(find(d, BUTTON, re.compile(r"bernehmen und")))
        desktop.gone(s.program, dialog)
    desktop.screen_changes("drawn-" + tool, area, before, "the field drawn with %r on the label" % tool)
    desktop.pause(0.5)
    for w in windows(s.program.app()):
        if desktop.role(w) in ("dialog", "alert"):
            raise StepFailed("drawing with %r opened %r" % (tool, desktop.name(w)))
    desktop.click_at(*page_point(s, 150, 100))
    desktop.screen_settles("deselected-" + tool, area)


def draw_frame(s):
    drawn(s, "Neuer Rahmen", FRAME, "Eigenschaften des Rahmen-Objektes:")


def draw_rich_text(s):
    drawn(s, "Neuer Mengentext", MENGE, "Eigenschaften des Mengentextes:")


def save_reopen(s):
    desktop.save_layout_as(s, LAYOUT)
    desktop.menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + LAYOUT)
    desktop.wait_until(lambda: "rahmen" in desktop.name(main_window(s)), "the layout's name in the title", 20)


def print_pdf(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def colour(p):
    r, g, b = p[:3]
    if b > 150 and r < 110 and g < 110:
        return "blau"
    if r > 150 and g < 110 and b < 110:
        return "rot"
    return None


def check_pdf(s):
    desktop.subprocess.run(["pdftoppm", "-r", "254", "-f", "1", "-l", "1", "-png", PDF, PNG_STEM], check=True)
    path = desktop.made(PNG_STEM + "-1.png")
    if not os.path.exists(path):
        path = desktop.made(PNG_STEM + "-01.png")
    pic = desktop.Picture(path)
    # The frame's outer line is the first coloured pixel of the first label's column, from the top.
    ink = lambda p: colour(p) is not None
    top = next(y for y in range(0, pic.h) if any(ink(pic.at(x, y)) for x in range(0, 70 * DPMM, 2)))
    mid = top + (FRAME[3] - FRAME[1]) * DPMM // 2
    left = next(x for x in range(0, pic.w) if ink(pic.at(x, mid)))
    # Across the left side: blue 0.2 mm, a gap, red 0.4 mm, a gap, blue 0.2 mm, then the label's white.
    runs = []
    for x in range(left, left + 3 * DPMM):
        c = colour(pic.at(x, mid))
        if c and (not runs or runs[-1] != c):
            runs.append(c)
    if runs[:3] != ["blau", "rot", "blau"]:
        raise StepFailed("across the frame's side the lines read %r, not blue, red, blue" % (runs,))
    inside = pic.at(left + 5 * DPMM, mid)
    if ink(inside) or min(inside[:3]) < 230:
        raise StepFailed("the frame has an inner fill: %r" % (inside[:3],))
    # The empty rich-text field prints no text.
    if desktop.pdf_words(PDF):
        raise StepFailed("the PDF holds text: %r" % (desktop.pdf_words(PDF)[:3],))


def reopen_and_save(s):
    desktop.save_layout_as(s, LAYOUT)
    desktop.reopen_saves_same_bytes(s, LAYOUT, "rahmen")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a frame drawn with \"Neuer Rahmen\"", draw_frame)
    s.step("a rich-text field drawn with \"Neuer Mengentext\"", draw_rich_text)
    s.step("saved and opened again with -file=", save_reopen)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF shows the frame's three lines", check_pdf)
    s.step("saved, opened again and saved: the same bytes", reopen_and_save)


Scenario().run(body)
