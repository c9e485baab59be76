"""Symbol borders chosen through their small editors: a frame drawn with "Neuer Rahmen" is switched to
"Symbol-Rahmen"; on "Zeichen" the character dialog "Rahmen-Zeichen festlegen ..." takes the font Wingdings
and its black disc picked in its grid, taken with "Übernehmen"; a second frame on "Shapes" takes a form picked in
the grid of "Informationen zum Shape"; a third on "Grafiken" loads a WMF written here. Printed through "PDF-Datei", each border runs ink along its four
edges and leaves its middle white; saved, opened again and saved once more, the file keeps every byte."""
import os
import re

from desktop import Scenario, StepFailed, WORK, click, find, labelled, wait_until, window
import desktop
from desktop import BUTTON, new_layout, start_program
from framedialog import DPMM, draw, first_page, preview_changes, switch, take_editor, take_over
import framedialog

LAYOUT = desktop.made(os.path.join(WORK, "symbole.tgl"))
PDF = desktop.made(os.path.join(WORK, "symbole.pdf"))
PNG_STEM = os.path.join(WORK, "symbole-seite")

WMF = desktop.made(os.path.join(WORK, "symbol.wmf"))

# The three frames on the first label (105 x 74 mm), in millimetres (left, top, right, bottom).
ZEICHEN = (3, 3, 33, 40)
SHAPE = (37, 3, 67, 40)
GRAFIK = (71, 3, 101, 40)


def pick_cell(grid, column, cell):
    """Clicks a cell of the grid's first row; the grid's cells are drawn, so they are found by their place."""
    x, y, w, h = desktop.extents(grid)
    if w <= (column + 1) * cell or h <= cell:
        raise StepFailed("the grid %r has no room for the cell: %r" % (desktop.name(grid), (x, y, w, h)))
    desktop.click_at(x + 2 + column * cell + cell // 2, y + 2 + cell // 2)


def symbol_page(s, box, kind):
    """A frame drawn over box, its dialog on "Symbol-Rahmen" with the symbols of kind."""
    d = draw(s, box)
    switch(d, "Symbol-Rahmen")
    switch(d, kind)
    return d


def character_frame(s):
    d = symbol_page(s, ZEICHEN, "Zeichen")
    click(find(d, BUTTON, "Zeichen auswählen"))
    title = "Rahmen-Zeichen festlegen ..."
    z = window(s.program, title)
    box = labelled(z, "combo box", "Schrift:")
    grid = find(z, None, "Zeichen der Schrift")

    def wingdings():
        click(box)
        wait_until(lambda: box.getState().contains(desktop.pyatspi.STATE_EXPANDED)
                   or any(desktop.find_all(w, "list item") for w in desktop.windows(z.getApplication())
                          if desktop.role(w) not in ("dialog", "frame", "alert")), "the list of fonts open")
        desktop.type_text("Wingdings")
        desktop.key("Return")
        wait_until(lambda: desktop.name(box) == "Wingdings", "Wingdings chosen")
    # A new font fills the grid with its glyphs: the grid's picture changes.
    if desktop.name(box) != "Wingdings":
        preview_changes(z, "Zeichen der Schrift", wingdings, "the grid to show the glyphs of Wingdings")
    # Its second glyph, the black disc ("l").
    preview_changes(z, "Symbol", lambda: pick_cell(grid, 1, 34), "the symbol preview to show the picked glyph")
    take_editor(s, z, title)
    take_over(s, d)


def shape_frame(s):
    d = symbol_page(s, SHAPE, "Shapes")
    click(find(d, BUTTON, "Shape auswählen"))
    title = "Informationen zum Shape"
    e = window(s.program, title)
    grid = find(e, None, "Form des Shapes")
    # The second form of the grid: the first may be the one the symbol already has.
    preview_changes(e, "Vorschau des Shapes", lambda: pick_cell(grid, 1, 40),
                    "the shape preview to show the picked form")
    take_editor(s, e, title)
    take_over(s, d)


def graphic_frame(s):
    d = symbol_page(s, GRAFIK, "Grafiken")
    with open(WMF, "wb") as f:
        f.write(desktop.make_wmf())

    def load():
        click(find(d, BUTTON, "Grafik auswählen"))
        chooser = window(s.program, re.compile("^Symbol auswählen"))
        field = labelled(chooser, ["text", "entry"], "Datei oder Ordner:")
        click(field)
        desktop.key("ctrl+a")
        desktop.type_text(WMF)
        desktop.key("Return")
        desktop.gone(s.program, re.compile("^Symbol auswählen"))
    preview_changes(d, "Grafik horizontal", load, "the graphic symbol's preview to show the red square")
    take_over(s, d)


def inked(p):
    return min(p[:3]) < 200


def dark(p):
    return max(p[:3]) < 110


def red(p):
    return p[0] > 150 and p[1] < 110 and p[2] < 110


def green(p):
    return p[1] > p[0] + 30 and p[1] > p[2] + 30


def borders_inked(s):
    pic = first_page(PDF, PNG_STEM)
    # The first label's origin from the character frame's ink, the top left quarter of the page's first label.
    xs, ys = [], []
    for y in range(0, min(pic.h, 45 * DPMM), 2):
        for x in range(0, min(pic.w, 35 * DPMM), 2):
            if inked(pic.at(x, y)):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise StepFailed("the PDF shows no ink in the first label's left half")
    ox, oy = min(xs) - ZEICHEN[0] * DPMM, min(ys) - ZEICHEN[1] * DPMM

    def count(test, x0, y0, x1, y1):
        return sum(1 for y in range(max(0, int(y0)), min(pic.h, int(y1)), 2)
                   for x in range(max(0, int(x0)), min(pic.w, int(x1)), 2) if test(pic.at(x, y)))

    # The glyph prints in the font's colour (black), the shape in its own green.
    for name, box, colour in (("Zeichen", ZEICHEN, dark), ("Shape", SHAPE, green), ("Grafik", GRAFIK, red)):
        l, t, r, b = (ox + box[0] * DPMM, oy + box[1] * DPMM, ox + box[2] * DPMM, oy + box[3] * DPMM)
        band = 5 * DPMM
        edges = {"oben": (l, t - DPMM, r, t + band), "unten": (l, b - band, r, b + DPMM),
                 "links": (l - DPMM, t, l + band, b), "rechts": (r - band, t, r + DPMM, b)}
        for edge, rect in edges.items():
            if count(colour, *rect) < 40:
                raise StepFailed("the %s border shows no symbols of its colour along its %s edge" % (name, edge))
        middle = count(inked, l + 12 * DPMM, t + 12 * DPMM, r - 12 * DPMM, b - 12 * DPMM)
        if middle:
            raise StepFailed("the %s border inks its middle (%d probes)" % (name, middle))
        desktop.log("%s border inked along its four edges" % name)


def save(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "symbole")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 2 x 4 labels", lambda s: new_layout(s, across="2", down="4", size=(105, 74)))
    s.step("a symbol frame takes a Wingdings glyph from the character dialog", character_frame)
    s.step("a symbol frame takes a form from the shape dialog", shape_frame)
    s.step("a symbol frame takes a WMF graphic from a file", graphic_frame)
    s.step("printed into a PDF file", lambda s: framedialog.print_pdf(s, PDF))
    s.step("the PDF: the three borders inked along their edges, white inside", borders_inked)
    s.step("saved", save)
    s.step("opened again with -file= and saved: the same bytes", reopen)


Scenario().run(body)
