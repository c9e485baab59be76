"""The decorative frame and the rich-text field as a person meets them: "Neuer Rahmen" drags a frame of three
lines across the label (its dialog taken over as it opens), "Neuer Mengentext" an empty rich-text field inside it (its dialog taken over as it opens). Saved and opened again with
-file=, both are there: printed through "PDF-Datei", the frame's three lines (blue, red, blue) are on paper
with nothing filled inside them; saved and opened once more, the layout file keeps every byte. Then a layout of an old program version
whose text field carries rich text opens with -file= as a rich-text field: printed, its centred words stand
at the bottom of its blue outline, and saved and opened again the layout keeps every byte."""
import os
import re
import shutil

from desktop import Scenario, StepFailed, WORK, click, drag, find, window, windows
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

PDF = desktop.made(os.path.join(WORK, "rahmen.pdf"))
PNG_STEM = os.path.join(WORK, "rahmen-seite")
LAYOUT = desktop.made(os.path.join(WORK, "rahmen.tgl"))
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre
# A layout of an old program version (sub-version 16) whose text field carries rich text: two centred
# lines set at the bottom of a field of 60 x 25 mm at (10, 6) mm on a label of 105 x 41 mm, which begins
# 7.7 mm from the page's left edge and 5 mm from its top; the field has a blue outline of 0.5 mm.
MENGE_FIXTURE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures",
                             "Mengentext16.tgl")
MENGE_LAYOUT = desktop.made(os.path.join(WORK, "mengentext.tgl"))
MENGE_SAVED = desktop.made(os.path.join(WORK, "mengentext-neu.tgl"))
MENGE_PDF = desktop.made(os.path.join(WORK, "mengentext.pdf"))
MENGE_PNG_STEM = os.path.join(WORK, "mengentext-seite")
MENGE_FIELD = (17.7, 11.0, 77.7, 36.0)  # on the page, in millimetres (left, top, right, bottom)
MENGE_LINES = (["Honig", "vom", "Waldrand"], ["500", "Gramm"])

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


def restart_with(s, path, title):
    """The program ended without saving and started again with -file=path, its title naming title."""
    desktop.menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + path)
    desktop.wait_until(lambda: title in desktop.name(main_window(s)), "the layout's name in the title", 20)


def save_reopen(s):
    desktop.save_layout_as(s, LAYOUT)
    restart_with(s, LAYOUT, "rahmen")


def print_pdf(s, path=PDF):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, path)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(path)


def colour(p):
    r, g, b = p[:3]
    if b > 150 and r < 110 and g < 110:
        return "blau"
    if r > 150 and g < 110 and b < 110:
        return "rot"
    return None


def first_page(pdf, stem):
    """The PDF's first page rendered at 254 dpi."""
    return desktop.pdf_page(pdf, stem)


def check_pdf(s):
    pic = first_page(PDF, PNG_STEM)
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


def open_old_rich_text(s):
    """The old layout opened with -file=."""
    shutil.copy(MENGE_FIXTURE, MENGE_LAYOUT)
    restart_with(s, MENGE_LAYOUT, "mengentext")


def print_old_rich_text(s):
    print_pdf(s, MENGE_PDF)


def check_old_rich_text(s):
    """The blue outline where the file puts the field; the rich text's lines centred in it, at its bottom."""
    pic = first_page(MENGE_PDF, MENGE_PNG_STEM)
    blue = lambda p: p[2] > 150 and p[0] < 110 and p[1] < 110
    left, top, right, bottom = MENGE_FIELD
    mid_y = int((top + bottom) / 2 * DPMM)
    mid_x = int((left + right) / 2 * DPMM)
    found_left = next((x for x in range(0, pic.w // 2) if blue(pic.at(x, mid_y))), None)
    found_top = next((y for y in range(0, pic.h // 2) if blue(pic.at(mid_x, y))), None)
    if found_left is None or found_top is None:
        raise StepFailed("the rich-text field's blue outline is not on the page")
    fx, fy = found_left / float(DPMM), found_top / float(DPMM)
    if abs(fx - left) > 0.8 or abs(fy - top) > 0.8:
        raise StepFailed("the field's outline begins at %.1f / %.1f mm, not at %.1f / %.1f mm" % (fx, fy, left, top))
    words = [w for w in desktop.pdf_words(MENGE_PDF) if w[0] == 1]
    # The text field's own plain text is gone with it.
    if any(w[1] == "Alter" for w in words):
        raise StepFailed("the old text field's plain text is printed: it was not made a rich-text field")
    boxes = {}
    for line in MENGE_LINES:
        found = [w for w in words if w[1] in line]
        if sorted(w[1] for w in found) != sorted(line):
            raise StepFailed("the PDF holds %r of the line %r" % ([w[1] for w in found], line))
        x0, x1 = min(w[2] for w in found), max(w[4] for w in found)
        y0, y1 = min(w[3] for w in found), max(w[5] for w in found)
        if not (left < x0 and x1 < right and top < y0 and y1 < bottom):
            raise StepFailed("the line %r (%.1f, %.1f to %.1f, %.1f mm) leaves the field" % (line, x0, y0, x1, y1))
        if abs((x0 + x1) / 2 - (left + right) / 2) > 1.5:
            raise StepFailed("the line %r is not centred: %.1f to %.1f mm" % (line, x0, x1))
        boxes[line[0]] = (y0, y1)
    first, second = boxes[MENGE_LINES[0][0]], boxes[MENGE_LINES[1][0]]
    if not first[1] <= second[0] + 0.5:
        raise StepFailed("the second line is not below the first")
    # Set at the bottom: the last line ends within the outline, the distance and a descent of the bottom.
    if bottom - second[1] > 4:
        raise StepFailed("the text ends %.1f mm above the field's bottom, not at it" % (bottom - second[1]))
    desktop.log("the rich text's lines at %.1f and %.1f mm, the field's bottom at %.1f mm" % (first[0], second[0], bottom))


def old_rich_text_saved(s):
    desktop.save_layout_as(s, MENGE_SAVED)
    desktop.reopen_saves_same_bytes(s, MENGE_SAVED, "mengentext-neu")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a frame drawn with \"Neuer Rahmen\"", draw_frame)
    s.step("a rich-text field drawn with \"Neuer Mengentext\"", draw_rich_text)
    s.step("saved and opened again with -file=", save_reopen)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF shows the frame's three lines", check_pdf)
    s.step("saved, opened again and saved: the same bytes", reopen_and_save)
    s.step("an old layout with a text field of rich text opened with -file=", open_old_rich_text)
    s.step("the old layout printed into a PDF file", print_old_rich_text)
    s.step("the PDF shows the rich text centred at the bottom of its field", check_old_rich_text)
    s.step("the old layout saved, opened again and saved: the same bytes", old_rich_text_saved)


Scenario().run(body)
