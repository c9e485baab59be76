"""The nutrition declaration as a person makes it: "Nährwertkennzeichnung ..." opens the entry window, where
the grid and the amount input set energy to 1000 kJ and fat to 12,5 g; "Verwerfen" after the change asks
first and "Ja" brings the data back, so the window opened again shows 0 kJ. Entered again and taken over
with "Übernehmen", the tools "Neue NWK-Tabelle" and "Neue NWK-Tönnchen" drag a table and icons that show the data. Printed through
"PDF-Datei", the PDF holds "1000 kJ / 238 kcal" in the energy row and "13 g" in the fat row; saved, opened
again and saved once more, the layout file (with the nutrition data) is byte for byte the same.
A double click on the table opens its dialog: English as the second language, the vitamins in a table of
their own and the portion note under it, the label repainting at once; the icons' dialog switches them to
"5 Tönnchen (Big 5)". The PDF shows the English terms beside the German ones, the separate table with its
NRV line and the note below it, and five barrels on every label; undoing both dialogs gives back the layout
as it was before them, byte for byte."""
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
BEFORE = desktop.made(os.path.join(WORK, "naehrwerte-vorher.tgl"))
UNDONE = desktop.made(os.path.join(WORK, "naehrwerte-rueckgaengig.tgl"))
TABLE_DIALOG = "Eigenschaften der Tabelle"
ICONS_DIALOG = "Eigenschaften der \"Tönnchen\""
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
    # With every possible entry listed, vitamin C lies further down: the cursor keys scroll the grid to it,
    # and the group under the grid is then captioned with its name.
    click(find(d, "radio button", "Alle möglichen Angaben"))
    click(cell(d, "Energie"))
    key(*["Down"] * 20)
    click(find(d, ["table cell", "cell"], re.compile(r"^\s*Vitamin C$")))
    find(d, None, "Vitamin C:")
    edit = find(d, "text", "Menge pro 100")
    click(edit)
    key("ctrl+a")
    type_text("40")
    key("Tab")
    wait_until(lambda: find_all(d, ["table cell", "cell"], re.compile(r"^40\s?mg$")), "the grid to show 40 mg")
    # A package of 250 g makes the portion note "Packung enthält 2,5 Portionen à 100 g".
    package = find(d, "text", "Packung")
    click(package)
    key("ctrl+a")
    type_text("250")
    key("Tab")
    click(find(d, BUTTON, "Übernehmen"))
    desktop.gone(s.program, WINDOW)


def table_drawn(s):
    click(find(main_window(s), None, "Neue NWK-Tabelle"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-table", area)
    drag(*page_point(s, 2, 1), *page_point(s, 100, 60))
    # A table just drawn opens its dialog; taken over as it is, the new table stays.
    d = window(s.program, TABLE_DIALOG)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, TABLE_DIALOG)
    desktop.screen_changes("drawn-table", area, before, "the nutrition table on the label")


def icons_drawn(s):
    # The icons go under the table, in the lower half of the label.
    click(find(main_window(s), None, "Neue NWK-Tönnchen"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-icons", area)
    drag(*page_point(s, 2, 100), *page_point(s, 100, 138))
    d = window(s.program, ICONS_DIALOG)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, ICONS_DIALOG)
    desktop.screen_changes("drawn-icons", area, before, "the nutrition icons on the label")


def saved_before(s):
    desktop.save_layout_as(s, BEFORE)


def reopened_before(s):
    # From the second start on the options file exists, and with it the dialogs' live preview.
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + BEFORE)
    wait_until(lambda: "naehrwerte-vorher" in desktop.name(main_window(s)), "the layout's name in the title", 20)


def table_dialog(s):
    area = desktop.label_area(s)
    desktop.click_at(*page_point(s, 20, 12), double=True)
    d = window(s.program, TABLE_DIALOG)
    click(find(d, "page tab", "Sprachen"))
    # The dialog moves below the table, so that the table shows while the dialog is open.
    x0, y0 = page_point(s, 2, 1)
    x1, y1 = page_point(s, 100, 60)
    place = desktop.extents(d)
    desktop.xdo("search", "--name", "^%s$" % TABLE_DIALOG, "windowmove", place[0], y1 + 10)
    wait_until(lambda: desktop.extents(d)[1] > y1, "the dialog below the table")
    table = (x0, y0, x1 - x0, y1 - y0)
    before = desktop.screen_settles("before-english", table)
    click(desktop.labelled(d, "combo box", "2. Sprache:"))
    click(find(s.program, ["list item", "menu item"], re.compile(r"^Englisch")))
    # The label shows the English terms while the dialog is still open.
    desktop.screen_changes("english-at-once", table, before, "the table repainted with the English terms", least=200)
    desktop.xdo("search", "--name", "^%s$" % TABLE_DIALOG, "windowmove", place[0], place[1])
    wait_until(lambda: abs(desktop.extents(d)[1] - place[1]) < 40, "the dialog back in its place")
    click(find(d, "page tab", re.compile(r"^Vitamine")))
    click(find(d, "check box", re.compile(r"^Vitamine- / Mineralstoff-Angaben in separater Tabelle")))
    find(d, "page tab", "V/M Spalten")
    click(find(d, "page tab", "Hinweise"))
    click(find(d, "radio button", "Unterhalb der Tabelle"))
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, TABLE_DIALOG)


def icons_dialog(s):
    desktop.click_at(*page_point(s, 50, 125), double=True)
    d = window(s.program, ICONS_DIALOG)
    click(desktop.labelled(d, "combo box", "Anzeige:"))
    click(find(s.program, ["list item", "menu item"], "5 Tönnchen (Big 5)"))
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, ICONS_DIALOG)


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def rows_in_pdf(s):
    words = [w for w in desktop.pdf_words(PDF) if w[0] == 1]
    # The first label of the sheet: the upper left quarter.
    first_label = [w for w in words if w[2] < 105 and w[3] < 148]

    def first(text, among=first_label):
        found = [w for w in among if w[1] == text]
        if not found:
            raise StepFailed("the PDF lacks %r (words: %r)" % (text, [w[1] for w in among][:60]))
        return min(found, key=lambda w: (w[3], w[2]))

    def joined(ws):
        ws = sorted(ws, key=lambda w: (round(w[3]), w[2]))
        return re.sub(r"\s+", " ", " ".join(w[1] for w in ws).replace("\u202f", " "))
    # Each row reads German, then English: "Energie / energy", "Fett / fat".
    energy, fat = first("Energie"), first("Fett")
    row = joined(w for w in first_label if energy[3] - 0.5 <= w[3] < fat[3] - 0.5)
    if "Energie / energy" not in row or "1000 kJ / 238 kcal" not in row:
        raise StepFailed("the energy row reads %r" % row)
    row = joined(w for w in first_label if abs((w[3] + w[5]) / 2 - (fat[3] + fat[5]) / 2) < 1)
    if not row.startswith("Fett / fat") or "13 g" not in row:
        raise StepFailed("the fat row reads %r" % row)
    # The notes name the reference intake in both languages; the vitamins stand in their own table below,
    # which ends with its NRV line, and the portion note comes after that.
    rm, reference = first("Referenzmenge"), first("Reference")
    vitamin, nrv = first("Vitamin"), first("Nährstoffbezugswerte")
    package = first("Packung")
    if not (rm[3] < vitamin[3] < nrv[3] < package[3]):
        raise StepFailed("notes, vitamin table, NRV line and portion note are out of order: %r" %
                         [rm, vitamin, nrv, package])
    if abs(reference[3] - rm[3]) > 10:
        raise StepFailed("the English reference-intake note is not beside the German one: %r" % [rm, reference])
    first("Nutrient")
    # Five barrels on every label: fat, sugars and salt appear once in each table and once on its barrels.
    count = {t: len([w for w in words if w[1] == t]) for t in ("Eiweiß", "Fett", "Zucker", "Salz")}
    if count["Eiweiß"] == 0 or any(count[t] != 2 * count["Eiweiß"] for t in ("Fett", "Zucker", "Salz")):
        raise StepFailed("the barrels do not name fat, sugars and salt on every label: %r" % count)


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


def undone_to_before(s):
    # Two undo steps take back the icons' dialog and the table's; saved, the layout is the one from before.
    click(main_window(s))
    key("ctrl+z")
    key("ctrl+z")
    desktop.save_layout_as(s, UNDONE)
    with open(BEFORE, "rb") as a, open(UNDONE, "rb") as b:
        first, second = a.read(), b.read()
    if first != second:
        at = next((i for i in range(min(len(first), len(second))) if first[i] != second[i]), None)
        raise StepFailed("after undoing both dialogs the layout differs from before (%d against %d bytes, first at %r)"
                         % (len(first), len(second), at))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 2 x 2 labels", lambda s: new_layout(s, across="2", down="2", size=(105, 148)))
    s.step("energy and fat entered, then discarded after the question", data_entered_and_discarded)
    s.step("entered again and taken over", data_taken_over)
    s.step("\"Neue NWK-Tabelle\" drags a table", table_drawn)
    s.step("\"Neue NWK-Tönnchen\" drags the icons", icons_drawn)
    s.step("saved before the dialogs", saved_before)
    s.step("opened again", reopened_before)
    s.step("table dialog: English, separate vitamin table, portion note below", table_dialog)
    s.step("icons dialog: \"5 Tönnchen (Big 5)\"", icons_dialog)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF holds both languages, the separate table and five barrels", rows_in_pdf)
    s.step("saved", saved)
    s.step("undo takes both dialogs back", undone_to_before)
    s.step("opened again and saved: the same bytes", reopen_and_save)


Scenario().run(body)
