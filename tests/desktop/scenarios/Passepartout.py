"""Passe-partouts as a person uses them: a layout whose first label holds a passe-partout with a red JPEG in its
opening (tools/MakePassepartoutLayout.cpp) is opened with -file=; "Neues Passepartout" dragged beside it opens
"Eigenschaften des Passepartout-Objektes:", whose page "Objektschatten" gives it a drop shadow, and taking it over
leaves the undo step "neu". Opened again, its outer and inner form become rectangles picked from their grids, the
edge's page sets absolute margins with a wider left one, and ticking the opening's picture box opens the picture
dialog, whose cancel still leaves a change to apply. Opened again, a changed effect makes the close box ask
"Verwerfen?", "Nein" keeps the dialog, and "Zurücksetzen" shows the shadow again. Printed through "PDF-Datei", the
picture shows only inside the opening of its mat and the drawn mat has the margins it was given; saved, opened
again and saved once more, the file keeps every byte."""
import os
import re
import shutil

from desktop import (Scenario, StepFailed, WORK, click, drag, find, key, labelled, type_text, wait_until,
                     window)
import desktop
from desktop import BUTTON, main_window, page_point, start_program

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(os.path.dirname(HERE), "fixtures", "Passepartout.tgl")
LAYOUT = desktop.made(os.path.join(WORK, "Passepartout.tgl"))
PDF = desktop.made(os.path.join(WORK, "passepartout.pdf"))
PNG_STEM = os.path.join(WORK, "passepartout-seite")
DIALOG = "Eigenschaften des Passepartout-Objektes:"
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre
# Where the new passe-partout is drawn, in millimetres; the one with the picture fills 35 to 65 mm across.
BOX = (4, 5, 30, 32)
MAT = (35, 4.5, 65, 33.5)


def open_layout(s):
    shutil.copy(FIXTURE, LAYOUT)
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "Passepartout" in desktop.name(main_window(s)), "the layout's name in the title", 20)


def choose_effect(d, item):
    box = labelled(d, "combo box", "Art:")
    click(box)
    type_text(item)
    key("Return")
    wait_until(lambda: desktop.name(labelled(d, "combo box", "Art:")) == item, "%r chosen" % item)


def draw(s):
    click(find(main_window(s), None, "Neues Passepartout"))
    drag(*page_point(s, BOX[0], BOX[1]), *page_point(s, BOX[2], BOX[3]))
    d = window(s.program, DIALOG)
    # A new passe-partout opens on its outer form.
    find(d, None, "Umriss der Form")
    click(find(d, "page tab", "Objektschatten"))
    choose_effect(d, "Schatten")
    click(find(d, BUTTON, re.compile(r"^Übernehmen und")))
    desktop.gone(s.program, DIALOG)
    text = desktop.undo_text(s)
    if "neu" not in text:
        raise StepFailed("the undo command names %r, not the new passe-partout" % text)


# The drawn mat's edge after its pages were used: absolute margins in millimetres, left, top, right, bottom.
MARGINS = (8, 5, 5, 5)


def pick_first_form(d, page):
    """On the page, the cell "Form 1" of the form list "Umriss der Form": the rectangle, selected once clicked."""
    click(find(d, "page tab", page))
    grid = find(d, "list", "Umriss der Form")
    # The grid shows the form chosen last: the wheel turns it back to its first row.
    x, y, w, h = desktop.extents(grid)
    desktop.move(x + w // 2, y + h // 2)
    desktop.xdo("click", "--repeat", 20, "--delay", 10, "4")
    desktop.settle()
    cell = find(grid, "list item", "Form 1")
    click(cell)
    wait_until(lambda: cell.getState().contains(desktop.pyatspi.STATE_SELECTED), "the form 1 selected")


def set_number(d, name, value):
    click(find(d, None, name))
    key("ctrl+a")
    type_text(value)
    key("Tab")


def new_pages(s):
    desktop.click_at(*page_point(s, (BOX[0] + BOX[2]) / 2.0, BOX[1] + 1.5), double=True)
    d = window(s.program, DIALOG)
    pick_first_form(d, "Äußere Form")
    pick_first_form(d, "Innere Form")
    click(find(d, "page tab", "Rand"))
    click(find(d, "page tab", "Absolute Abstände"))
    set_number(d, "Abstand links (mm)", "%d" % MARGINS[0])
    # Ticked without a picture, the box opens the picture dialog; its cancel still leaves the box ticked, a
    # change "Zuweisen" takes over.
    click(find(d, "page tab", re.compile("^Füllung des inneren")))
    click(find(d, "check box", "Zusätzlich ein Bild anzeigen:"))
    pictures = window(s.program, "Informationen zum Bild:")
    click(find(pictures, BUTTON, re.compile("^Verwerfen")))
    desktop.answer_questions(s, [re.compile("^&?Ja$")], wait=1.0)
    desktop.gone(s.program, "Informationen zum Bild:")
    d = window(s.program, DIALOG)
    box = find(d, "check box", "Zusätzlich ein Bild anzeigen:")
    wait_until(lambda: box.getState().contains(desktop.pyatspi.STATE_CHECKED), "the picture box still ticked")
    apply = find(d, BUTTON, "Zuweisen")
    wait_until(lambda: apply.getState().contains(desktop.pyatspi.STATE_ENABLED), "\"Zuweisen\" enabled")
    click(find(d, BUTTON, re.compile(r"^Übernehmen und")))
    desktop.gone(s.program, DIALOG)


def discard_asked_and_reset(s):
    desktop.click_at(*page_point(s, (BOX[0] + BOX[2]) / 2.0, BOX[1] + 1.5), double=True)
    d = window(s.program, DIALOG)
    click(find(d, "page tab", "Objektschatten"))
    choose_effect(d, "Glüh-Effekt")
    # The window manager's close: with a change not applied the dialog asks first, and "Nein" keeps it.
    key("alt+F4")
    ask = window(s.program, "Verwerfen?", roles=("dialog", "alert", "window", "frame"))
    click(find(ask, BUTTON, re.compile("^&?Nein$")))
    desktop.gone(s.program, "Verwerfen?")
    d = window(s.program, DIALOG, timeout=5)
    click(find(d, BUTTON, "Zurücksetzen"))
    wait_until(lambda: desktop.name(labelled(d, "combo box", "Art:")) == "Schatten", "the shadow shown again")
    click(find(d, BUTTON, re.compile(r"^Verwerfen und")))
    desktop.gone(s.program, DIALOG)


def print_pdf(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def teal(p):
    return p[0] < 120 and p[1] > 100 and p[2] > 100 and abs(p[1] - p[2]) < 40


def box_of(pic, test, x0, y0, x1, y1):
    xs, ys = [], []
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if test(pic.at(x, y)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def grey(p):
    return p[0] < 235 and max(p[:3]) - min(p[:3]) < 12


def picture_inside_opening(s):
    pic = desktop.pdf_page(PDF, PNG_STEM)
    # The mat with the picture: its frame's box in the right half of the first label.
    region = (33 * DPMM, 0, 70 * DPMM, 38 * DPMM)
    mat = box_of(pic, teal, *region)
    if not mat:
        raise StepFailed("the PDF shows no passe-partout frame in the first label's right half")
    width = (mat[2] - mat[0]) / float(DPMM)
    if abs(width - (MAT[2] - MAT[0])) > 1.0:
        raise StepFailed("the passe-partout is %.1f mm wide, not %.1f mm" % (width, MAT[2] - MAT[0]))
    pict = box_of(pic, red, *region)
    if not pict:
        raise StepFailed("the PDF shows no picture in the passe-partout")
    # The opening is 90 % of the mat; the picture's rectangle is larger, yet only the opening shows it.
    pw, ph = (pict[2] - pict[0]) / float(DPMM), (pict[3] - pict[1]) / float(DPMM)
    opening_w = 0.9 * (MAT[2] - MAT[0])
    if pw > opening_w + 0.6 or pw < opening_w - 4:
        raise StepFailed("the picture is %.1f mm wide in an opening of %.1f mm" % (pw, opening_w))
    mid_x, mid_y = (mat[0] + mat[2]) // 2, (mat[1] + mat[3]) // 2
    if abs((pict[0] + pict[2]) // 2 - mid_x) > DPMM or not red(pic.at(mid_x, mid_y)):
        raise StepFailed("the picture is not in the middle of its mat (%r in %r)" % (pict, mat))
    # The frame beside the opening and the mat's corner show no picture.
    for x, y in ((mat[0] + DPMM, mid_y), (mat[2] - DPMM, mid_y), (mat[0] + 2, mat[1] + 2)):
        if red(pic.at(x, y)):
            raise StepFailed("the picture shows outside the opening at %r: %r (picture %.1f x %.1f mm)" %
                             ((x, y), pic.at(x, y)[:3], pw, ph))
    # The passe-partout drawn in the left half, with the drop shadow its dialog gave it.
    drawn = box_of(pic, teal, 0, 0, 33 * DPMM, 38 * DPMM)
    if not drawn or (drawn[2] - drawn[0]) < (BOX[2] - BOX[0] - 2) * DPMM:
        raise StepFailed("the drawn passe-partout is missing from the PDF: %r" % (drawn,))
    shadow = [pic.at(drawn[2] + d, (drawn[1] + drawn[3]) // 2 + DPMM) for d in (4, 8, 12)]
    if not any(grey(p) for p in shadow):
        raise StepFailed("no grey shadow beside the drawn passe-partout: %r" % ([p[:3] for p in shadow],))
    # The drawn mat is a rectangle with a rectangular opening: its corner is mat, the edge is as wide as its
    # margins (the left one wider), and the opening shows no mat.
    left, top, right, bottom = drawn[0], drawn[1], drawn[2], drawn[3]
    mid_y = (top + bottom) // 2
    mid_x = (left + right) // 2
    probes = {
        "the corner": ((left + 4, top + 4), True),
        "inside the left margin": ((left + int((MARGINS[0] - 1.5) * DPMM), mid_y), True),
        "inside the top margin": ((mid_x, top + int((MARGINS[1] - 1.5) * DPMM)), True),
        "past the right margin": ((right - int((MARGINS[2] + 1.5) * DPMM), mid_y), False),
        "past the left margin": ((left + int((MARGINS[0] + 1.5) * DPMM), mid_y), False),
        "the opening's middle": ((mid_x, mid_y), False),
    }
    for what, ((x, y), mat_there) in probes.items():
        if teal(pic.at(x, y)) != mat_there:
            raise StepFailed("the drawn mat %s at %s (%r, mat %r)" % ("missing" if mat_there else "shows", what,
                                                                      pic.at(x, y)[:3], drawn))


def save(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "Passepartout")


def body(s):
    s.step("the layout with a passe-partout and its picture opened with -file=", open_layout)
    s.step("\"Neues Passepartout\" dragged: its dialog gives it a shadow, taken over as \"neu\"", draw)
    s.step("opened again: both forms picked as rectangles, the edge's margins set, the picture box's cancelled "
           "dialog still a change", new_pages)
    s.step("a change asks \"Verwerfen?\" at the close box, \"Nein\" keeps the dialog, \"Zurücksetzen\" the shadow",
           discard_asked_and_reset)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF: the picture only inside its passe-partout's opening, the drawn one with its shadow", picture_inside_opening)
    s.step("saved", save)
    s.step("opened again with -file= and saved: the same bytes", reopen)


Scenario().run(body)
