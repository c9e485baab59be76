"""The nutrition declaration as a person makes it: "Nährwertkennzeichnung ..." opens the entry window, where
the grid and the amount input set energy to 1000 kJ and fat to 12,5 g; "Verwerfen" after the change asks
first and "Ja" brings the data back, so the window opened again shows 0 kJ. Entered again and taken over
with "Übernehmen", the tools "Neue NWK-Tabelle" and "Neue NWK-Tönnchen" drag a table and icons that show the data. Printed through
"PDF-Datei", the PDF holds "1000 kJ / 238 kcal" in the energy row and "13 g" in the fat row; saved, opened
again and saved once more, the layout file (with the nutrition data) is byte for byte the same."""
import os
import re
import shutil

from desktop import (Scenario, StepFailed, WORK, click, drag, find, find_all, key, menu, type_text, wait_until,
                     window)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

WINDOW = "Informationen zur Nährwertkennzeichnung:"
PDF = desktop.made(os.path.join(WORK, "naehrwerte.pdf"))
LAYOUT = desktop.made(os.path.join(WORK, "naehrwerte.tgl"))
FIRST_SAVE = desktop.made(os.path.join(WORK, "naehrwerte-erst.tgl"))


def open_window(s):
    menu(s.program, "Verwaltung", re.compile("^Nährwertkennzeichnung"))
    return window(s.program, WINDOW)


def cell(d, text):
    return find(d, ["table cell", "cell"], re.compile("^%s$" % text))


def enter_amount(s, d, row, amount, shown):
    click(cell(d, row))
    edit = find(d, "text", "Menge pro 100")
    click(edit)
    key("ctrl+a")
    type_text(amount)
    key("Tab")
    # The grid shows the rounded text of the amount at once (the blank before the unit is a narrow one).
    wait_until(lambda: find_all(d, ["table cell", "cell"], re.compile("^%s$" % shown)),
               "the grid to show %r" % shown)


def data_entered_and_discarded(s):
    d = open_window(s)
    enter_amount(s, d, "Energie", "1000", r"1000 kJ")
    enter_amount(s, d, "Fett", "12,5", r"13\s?g")
    click(find(d, BUTTON, "Verwerfen"))
    ask = window(s.program, "Verwerfen?", roles=("dialog", "alert", "window", "frame"))
    click(find(ask, BUTTON, re.compile("^&?Ja$")))
    desktop.gone(s.program, WINDOW)
    d = open_window(s)
    wait_until(lambda: find_all(d, ["table cell", "cell"], re.compile(r"^0 kJ$")), "the energy back at 0 kJ")
    if find_all(d, ["table cell", "cell"], re.compile(r"^1000 kJ$")):
        raise StepFailed("the discarded energy amount is still shown")


def data_taken_over(s):
    d = window(s.program, WINDOW)
    enter_amount(s, d, "Energie", "1000", r"1000 kJ")
    enter_amount(s, d, "Fett", "12,5", r"13\s?g")
    click(find(d, BUTTON, "Übernehmen"))
    desktop.gone(s.program, WINDOW)


def table_drawn(s):
    click(find(main_window(s), None, "Neue NWK-Tabelle"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-table", area)
    drag(*page_point(s, 2, 1), *page_point(s, 68, 36))
    desktop.screen_changes("drawn-table", area, before, "the nutrition table on the label")


def icons_drawn(s):
    # The icons go over the lower right part of the label, beside the table's first rows.
    click(find(main_window(s), None, "Neue NWK-Tönnchen"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-icons", area)
    drag(*page_point(s, 36, 20), *page_point(s, 69, 36))
    desktop.screen_changes("drawn-icons", area, before, "the nutrition icons on the label")


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def rows_in_pdf(s):
    words = [w for w in desktop.pdf_words(PDF) if w[0] == 1]

    def first(text):
        found = [w for w in words if w[1] == text]
        if not found:
            raise StepFailed("the PDF lacks %r (words: %r)" % (text, [w[1] for w in words][:40]))
        return found[0]

    def joined(ws):
        ws = sorted(ws, key=lambda w: (round(w[3]), w[2]))
        return re.sub(r"\s+", " ", " ".join(w[1] for w in ws).replace("\u202f", " "))
    # The names column ends with its per-100 heading "Ø/100 g"; the energy row reaches down to the fat row.
    heading = first("Ø/100")
    edge = max(w[4] for w in words if abs(w[3] - heading[3]) < 1 and w[2] >= heading[2] and w[2] - heading[4] < 3)
    energy, fat = first("Energie"), first("Fett")
    cell = joined(w for w in words if energy[3] - 0.5 <= w[3] < fat[3] - 0.5 and w[4] <= edge + 0.5)
    if "Energie 1000 kJ / 238 kcal" not in cell:
        raise StepFailed("the energy row's first cell reads %r" % cell)
    row = joined(w for w in words if abs((w[3] + w[5]) / 2 - (fat[3] + fat[5]) / 2) < 1)
    if not row.startswith("Fett 13 g"):
        raise StepFailed("the fat row reads %r" % row)
    # The icons print their per-100 text and their portion text above the barrels, on one line (the label's
    # edge cuts the rest of the row of barrels).
    per100 = first("100g:")
    line = joined(w for w in words if abs(w[3] - per100[3]) < 1)
    if "100g: Portion" not in line:
        raise StepFailed("the icons' texts read %r" % line)


def save_as(s, replace=False):
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the save dialog has no name box")
    click(max(boxes, key=lambda t: desktop.extents(t)[1]))
    key("ctrl+a")
    type_text(LAYOUT)
    key("Return")
    if replace:
        desktop.answer_questions(s, ["Ja", "&Ja"], wait=1.5)


def saved(s):
    save_as(s)
    wait_until(lambda: os.path.exists(LAYOUT) and os.path.getsize(LAYOUT) > 0, "the layout file", 20)
    desktop.file_written(LAYOUT)
    shutil.copyfile(LAYOUT, FIRST_SAVE)


def reopen_and_save(s):
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "naehrwerte" in desktop.name(main_window(s)), "the layout's name in the title", 20)
    before = os.path.getmtime(LAYOUT)
    save_as(s, replace=True)
    wait_until(lambda: os.path.getmtime(LAYOUT) != before, "the layout saved again", 20)
    desktop.file_written(LAYOUT)
    with open(FIRST_SAVE, "rb") as a, open(LAYOUT, "rb") as b:
        first, second = a.read(), b.read()
    if first != second:
        at = next((i for i in range(min(len(first), len(second))) if first[i] != second[i]), None)
        raise StepFailed("the layout saved after reopening differs (%d against %d bytes, first at %r)" %
                         (len(first), len(second), at))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("energy and fat entered, then discarded after the question", data_entered_and_discarded)
    s.step("entered again and taken over", data_taken_over)
    s.step("\"Neue NWK-Tabelle\" drags a table", table_drawn)
    s.step("\"Neue NWK-Tönnchen\" drags the icons", icons_drawn)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF holds the energy and fat rows", rows_in_pdf)
    s.step("saved", saved)
    s.step("opened again and saved: the same bytes", reopen_and_save)


Scenario().run(body)
