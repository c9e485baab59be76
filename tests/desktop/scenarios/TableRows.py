"""A table of two rows as a person fills it: "Neue Tabelle" drawn on the label, two rows added on "Inhalte"
and "100 g" and "60 g" typed into their cells, "Übernehmen": the label shows both rows and nothing of the
table outside its field, and the PDF printed through "Drucken ..." holds both rows' texts."""
import os
import re

from desktop import Scenario, StepFailed, click, click_at, drag, find, find_all, gone, key, type_text, window
import desktop
from desktop import BUTTON, label_area, main_window, new_layout, page_point, start_program

DIALOG = "Eigenschaften der Tabelle"
PDF = desktop.made(os.path.join(desktop.WORK, "tabelle.pdf"))
FIELD = (8, 6, 40, 22)
ROWS = ["100 g", "60 g"]


def draw_table(s):
    click(find(main_window(s), None, "Neue Tabelle"))
    drag(*page_point(s, FIELD[0], FIELD[1]), *page_point(s, FIELD[2], FIELD[3]))
    window(s.program, DIALOG)


def fill_rows(s):
    d = window(s.program, DIALOG)
    click(find(d, "page tab", "Inhalte"))
    for _ in ROWS:
        click(find(d, BUTTON, "Zeile anfügen"))
    grid = find(d, "table", "Inhalte")
    cells = desktop.wait_until(lambda: [c for c in find_all(grid, "table cell") if desktop.showing(c)][:len(ROWS)]
                               if len(find_all(grid, "table cell")) >= len(ROWS) else None, "two rows of cells")
    for cell, text in zip(cells, ROWS):
        click(cell, double=True)
        key("ctrl+a")
        type_text(text)
        key("Return")
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    gone(s.program, DIALOG)


def nothing_outside(s):
    click_at(*page_point(s, 150, 100))
    area = label_area(s)
    left, top = page_point(s, FIELD[0], FIELD[1])
    right, bottom = page_point(s, FIELD[2], FIELD[3])
    mm = (page_point(s, 10, 0)[0] - page_point(s, 0, 0)[0]) / 10.0
    # Below and right of the field, 2 to 10 mm away: empty label.
    boxes = [(left, bottom + int(2 * mm), right, bottom + int(10 * mm)),
             (right + int(2 * mm), top, right + int(10 * mm), bottom)]
    desktop.nothing_dark("tabelle", area, boxes, "the table")


def printed_rows(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 60)
    words = [w[1] for w in desktop.pdf_words(PDF) if w[0] == 1]
    for text in ROWS:
        if words.count(text.split()[0]) < 1:
            raise StepFailed("the printed page lacks %r: %r" % (text, words[:40]))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("draw a table", draw_table)
    s.step("two rows typed on Inhalte", fill_rows)
    s.step("nothing of the table lies outside its field", nothing_outside)
    s.step("the print holds both rows", printed_rows)


Scenario().run(body)
