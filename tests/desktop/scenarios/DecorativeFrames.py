"""Decorative frames of every border kind as a person makes them: "Neuer Rahmen" dragged four times over the
quarters of the first label opens "Eigenschaften des Rahmen-Objektes:" each time; the first keeps its lines and
gets one more with "Linie hinzufügen", the others are switched to "Bilder-Rahmen" (sunken), "Symbol-Rahmen"
(characters) and "Muster-Rahmen", each taken over as "neu"; the pattern's outer strip gets a longer section
in "Rahmenmuster bearbeiten ..." and its gradient colours through "Verlaufs-Farbmuster bearbeiten ...". The line frame opened again by a double click,
switched to symbols and discarded, keeps its lines. Printed through "PDF-Datei", each border is in its quarter;
saved, opened again and saved once more, the file keeps every byte."""
import os
import re

from desktop import Scenario, StepFailed, WORK, click, find, wait_until, window
import desktop
from desktop import BUTTON, new_layout, page_point, start_program
from framedialog import DIALOG, DPMM, dialog, draw, first_page, preview_changes, switch, take_editor, take_over
import framedialog

LAYOUT = desktop.made(os.path.join(WORK, "schmuck.tgl"))
PDF = desktop.made(os.path.join(WORK, "schmuck.pdf"))
PNG_STEM = os.path.join(WORK, "schmuck-seite")

# The four frames on the first label (70 x 37 mm), in millimetres (left, top, right, bottom).
LINIEN = (3, 2, 33, 17)
RELIEF = (37, 2, 67, 17)
SYMBOL = (3, 20, 33, 35)
MUSTER = (37, 20, 67, 35)


def lines_frame(s):
    d = draw(s, LINIEN)
    click(find(d, BUTTON, "Linie hinzufügen"))
    take_over(s, d)
    if "neu" not in desktop.undo_text(s):
        raise StepFailed("the new frame was not recorded as \"neu\"")


def relief_frame(s):
    d = draw(s, RELIEF)
    switch(d, "Bilder-Rahmen")
    click(find(d, "radio button", "vertieft"))
    click(find(d, "radio button", "Farbe:"))
    take_over(s, d)


def symbol_frame(s):
    d = draw(s, SYMBOL)
    switch(d, "Symbol-Rahmen")
    switch(d, "Zeichen")
    take_over(s, d)


def edit_first_strip(s, d):
    """The first strip's row: its last cell opens "Rahmenmuster bearbeiten ...", the button beside its colour
    (after the thickness and the colour, 70 pixels each) "Verlaufs-Farbmuster bearbeiten ..."."""
    grid = find(d, None, "Musterstreifen")
    row = wait_until(lambda: [r for r in desktop.find_all(grid, ["table row", "row"]) if desktop.showing(r)],
                     "the strip rows shown")[0]
    x, y, w, h = desktop.extents(row)
    desktop.click_at(x + w - 12, y + h // 2)
    title = "Rahmenmuster bearbeiten ..."
    m = window(s.program, title)
    section = find(find(m, None, "Abschnitt A in % der Musterlänge"), ["spin button", "text"])

    def longer_a():
        click(section)
        desktop.key("ctrl+a")
        desktop.type_text("30")
        desktop.key("Tab")
    preview_changes(m, "Vorschau des Musters", longer_a, "the motif preview to show the longer section A")
    take_editor(s, m, title)
    desktop.click_at(x + 140 + 14, y + h // 2)
    title = "Verlaufs-Farbmuster bearbeiten ..."
    f = window(s.program, title)
    # Taken over, the strip runs through the gradient's colours (red, yellow, green) instead of its one green.
    preview_changes(f, "Vorschau des Verlaufs", lambda: click(find(f, "check box", "Oszillierend")),
                    "the gradient preview to change with \"Oszillierend\"")
    take_editor(s, f, title)


def pattern_frame(s):
    d = draw(s, MUSTER)
    switch(d, "Muster-Rahmen")
    click(find(d, BUTTON, "Linie hinzufügen"))
    edit_first_strip(s, d)
    take_over(s, d)


def discard_symbols(s):
    # The line frame's top edge, double-clicked: its dialog opens on the border page.
    desktop.click_at(*page_point(s, (LINIEN[0] + LINIEN[2]) / 2.0, LINIEN[1] + 0.3), double=True)
    d = dialog(s)
    switch(d, "Symbol-Rahmen")
    click(find(d, BUTTON, re.compile(r"^Verwerfen und")))
    desktop.gone(s.program, DIALOG)


def blue(p):
    return p[2] > 150 and p[0] < 110 and p[1] < 110


def red(p):
    return p[0] > 150 and p[1] < 110 and p[2] < 110


def green(p):
    return p[1] > 90 and p[0] < 80 and p[2] < 80


def grey(p):
    return 110 < p[0] < 235 and max(p[:3]) - min(p[:3]) < 16


def dark(p):
    return max(p[:3]) < 110


def box_of(pic, test, x0, y0, x1, y1):
    xs, ys = [], []
    for y in range(max(0, y0), min(pic.h, y1), 2):
        for x in range(max(0, x0), min(pic.w, x1), 2):
            if test(pic.at(x, y)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def borders_placed(s):
    pic = first_page(PDF, PNG_STEM)
    # The line frame: blue, red, blue across its left side, the first label's origin found from it.
    lines = box_of(pic, blue, 0, 0, 40 * DPMM, 25 * DPMM)
    if not lines:
        raise StepFailed("the PDF shows no line frame in the first label's top left quarter")
    ox, oy = lines[0] - LINIEN[0] * DPMM, lines[1] - LINIEN[1] * DPMM
    width = (lines[2] - lines[0]) / float(DPMM)
    if abs(width - (LINIEN[2] - LINIEN[0])) > 1.0:
        raise StepFailed("the line frame is %.1f mm wide, not %d mm" % (width, LINIEN[2] - LINIEN[0]))
    mid = (lines[1] + lines[3]) // 2
    runs = []
    for x in range(lines[0], lines[0] + 3 * DPMM):
        c = "blau" if blue(pic.at(x, mid)) else "rot" if red(pic.at(x, mid)) else None
        if c and (not runs or runs[-1] != c):
            runs.append(c)
    if runs[:3] != ["blau", "rot", "blau"]:
        raise StepFailed("across the line frame the lines read %r, not blue, red, blue (discarding kept them?)" %
                         (runs,))

    def quarter(box):
        return (ox + box[0] * DPMM - DPMM, oy + box[1] * DPMM - DPMM, ox + box[2] * DPMM + DPMM,
                oy + box[3] * DPMM + DPMM)

    relief = box_of(pic, grey, *quarter(RELIEF))
    if not relief or (relief[2] - relief[0]) < (RELIEF[2] - RELIEF[0] - 3) * DPMM:
        raise StepFailed("the sunken picture-frame border is missing from its quarter: %r" % (relief,))
    # The band lies along the edges: the middle of the quarter is white.
    cx, cy = ox + (RELIEF[0] + RELIEF[2]) * DPMM // 2, oy + (RELIEF[1] + RELIEF[3]) * DPMM // 2
    if grey(pic.at(cx, cy)):
        raise StepFailed("the picture-frame border fills its middle")
    symbols = box_of(pic, dark, *quarter(SYMBOL))
    if not symbols or (symbols[2] - symbols[0]) < (SYMBOL[2] - SYMBOL[0] - 6) * DPMM:
        raise StepFailed("the symbol border is missing from its quarter: %r" % (symbols,))
    pattern = box_of(pic, green, *quarter(MUSTER))
    # The strips run in whole motifs, so they may stop short of the frame's edges.
    if not pattern or (pattern[2] - pattern[0]) < (MUSTER[2] - MUSTER[0]) * DPMM // 2 or \
            (pattern[3] - pattern[1]) < (MUSTER[3] - MUSTER[1]) * DPMM // 2:
        raise StepFailed("the pattern border is missing from its quarter: %r" % (pattern,))
    # Its outer strip was given the gradient colours: red runs along it too.
    gradient = box_of(pic, red, *quarter(MUSTER))
    if not gradient or (gradient[2] - gradient[0]) < (MUSTER[2] - MUSTER[0]) * DPMM // 3:
        raise StepFailed("the pattern border's outer strip shows no gradient red: %r" % (gradient,))
    for name, box in (("Symbol", symbols), ("Muster", pattern), ("Bilder", relief)):
        desktop.log("%s border at %r" % (name, box))


def save(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "schmuck")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a line frame drawn, its dialog adds a line and takes it over as \"neu\"", lines_frame)
    s.step("a frame switched to a sunken picture-frame border", relief_frame)
    s.step("a frame switched to a border of characters", symbol_frame)
    s.step("a frame switched to a border of pattern strips, its outer strip edited in both editors", pattern_frame)
    s.step("the line frame double-clicked, switched to symbols and discarded", discard_symbols)
    s.step("printed into a PDF file", lambda s: framedialog.print_pdf(s, PDF))
    s.step("the PDF: each border in its quarter, the line frame still of lines", borders_placed)
    s.step("saved", save)
    s.step("opened again with -file= and saved: the same bytes", reopen)


Scenario().run(body)
