"""The record list of the mail merge as a person uses it: a file of 60 addresses attached, "Seriendruck → Als Liste
anzeigen" lists them 25 a page with the counts, every record is unmarked and three on page two are marked, the filter
is set in its editor and switched off and on with the list's button, a row selected on page two becomes the current
record on the mail-merge bar, and a print of the marked records only prints those three into a PDF file."""
import os
import re

import desktop
from desktop import BUTTON, WORK, StepFailed, click, drag, extents, find, find_all, gone, key, main_window, menu, \
    new_layout, pdf_words, start_program, text_of, type_text, wait_until, window

CSV = desktop.made(os.path.join(WORK, "sechzig.csv"))
PDF = desktop.made(os.path.join(WORK, "markierte.pdf"))
RECORDS = 60
GERMAN = 40  # records 1 to 40 are in Germany, the rest in Austria
LIST = re.compile(r"^Seriendruck: .*sechzig")
OPTIONS = "Seriendruck-Optionen"
MARKED = (26, 27, 28)
CURRENT = 30
TOGGLE = BUTTON + ["check box"]


def write_csv():
    with open(CSV, "w", encoding="utf-8") as f:
        f.write('"Name","Land"\n')
        for i in range(1, RECORDS + 1):
            f.write('"Name%d","%s"\n' % (i, "DE" if i <= GERMAN else "AT"))


def attach_csv(s):
    click(find(main_window(s), BUTTON, "Vorhandene Datenquelle verwenden"))
    fd = window(s.program, re.compile("Datenquelle|Öffnen|Open"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(CSV)
    key("Return")
    wizard = re.compile("^Import von Textdateien")
    wiz = window(s.program, wizard)
    for _ in range(5):
        buttons = find_all(wiz, BUTTON, re.compile("^(Weiter|Fertig|Fertigstellen)$"))
        if not buttons:
            break
        click(buttons[0])
        try:
            gone(s.program, wizard, timeout=1)
            break
        except StepFailed:
            pass
    gone(s.program, wizard)
    find(main_window(s), "label", CSV)


def name_field(s):
    """A text field showing the record's name, so that the PDF says which records were printed."""
    click(find(main_window(s), None, "Neuer Text"))
    drag(*desktop.page_point(s, 5, 5), *desktop.page_point(s, 60, 25))
    d = window(s.program, "Eigenschaften des Textes:")
    click(find(d, "page tab", re.compile("^Seriendruck")))
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box on the merge page")
    click(boxes[0])
    type_text("»Name«")
    click(find(d, BUTTON, re.compile(r"^Übernehmen und\s+Fenster schließen")))
    gone(s.program, "Eigenschaften des Textes:")


def the_list():
    return window(S[0].program, LIST)


def count(caption):
    """The number right beside a caption of the list."""
    c = find(the_list(), "label", re.compile("^" + caption))
    cx, cy, cw, ch = extents(c)
    beside = [l for l in find_all(the_list(), "label") if abs(extents(l)[1] - cy) < ch and extents(l)[0] >= cx + cw]
    return text_of(min(beside, key=lambda l: extents(l)[0])) if beside else None


def rows():
    """The showing rows of the list by their record number (the number the grid writes before them)."""
    found = {}
    for r in find_all(the_list(), "table row"):
        m = re.match(r"^(\d+): ", desktop.name(r))
        if m and extents(r)[3] > 0:
            found[int(m.group(1))] = r
    return found


def checked(row):
    return row.getState().contains(desktop.pyatspi.STATE_CHECKED)


def wait_for_page(first, last, what):
    def shown():
        r = rows()
        return r if r and min(r) == first and max(r) == last and len(r) == last - first + 1 else None
    return wait_until(shown, what)


def wait_for_counts(total, filtered):
    wait_until(lambda: count("Anzahl Sätze") == str(total) and count("Gefiltert") == str(filtered),
               "the counts %d and %d (they read %s and %s)" % (total, filtered, count("Anzahl Sätze"),
                                                               count("Gefiltert")))


def open_list(s):
    S.append(s)
    menu(s.program, "Seriendruck", re.compile("^Als Liste anzeigen"))
    the_list()
    wait_for_counts(RECORDS, RECORDS)
    r = wait_for_page(1, 25, "the first page of 25 records")
    if desktop.name(r[1]) != "1: Name1, DE" or desktop.name(r[25]) != "25: Name25, DE":
        raise StepFailed("the first page lists %r … %r" % (desktop.name(r[1]), desktop.name(r[25])))
    for caption in ("Filter bearbeiten", "Filter verwenden", "Alle Datensätze auswählen",
                    "Nur Datensätze der Liste auswählen", "Nur Datensätze der Liste abwählen",
                    "Alle Datensätze abwählen"):
        find(the_list(), TOGGLE, caption)
    desktop.screenshot("record-list")


def page(number):
    click(find(the_list(), BUTTON, str(number)))


def mark_three_on_page_two(s):
    click(find(the_list(), BUTTON, "Alle Datensätze abwählen"))
    wait_until(lambda: not any(checked(r) for r in rows().values()), "every row unmarked")
    page(2)
    r = wait_for_page(26, 50, "page two with the records 26 to 50")
    for n in MARKED:
        # The box sits in the row's first column.
        click(r[n], dx=8, dy=extents(r[n])[3] // 2)
    wait_until(lambda: sorted(n for n, row in rows().items() if checked(row)) == list(MARKED),
               "the records %s marked" % (MARKED,))
    page(3)
    r = wait_for_page(51, 60, "page three with the records 51 to 60")
    if any(checked(row) for row in r.values()):
        raise StepFailed("page three shows marked records")


def filter_in_its_editor(s):
    click(find(the_list(), BUTTON, "Filter bearbeiten"))
    d = window(s.program, OPTIONS)
    use = find(d, None, re.compile("^Filter verwenden"))
    if not use.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(use, dx=12, dy=8)
    # The first condition: field "Land", "Gleich", "DE".
    click(find(d, "combo box", "(ohne)"))
    find(s.program, ["list item", "menu item"], "Land")
    # "(ohne)", "Name", "Land": two down from where the list opens.
    key("Down", "Down", "Return")
    value = wait_until(lambda: [t for t in find_all(d, "text", "Vergleichen mit")
                                if t.getState().contains(desktop.pyatspi.STATE_ENABLED)],
                       "the value to compare with")[0]
    click(value)
    type_text("DE")
    click(find(d, BUTTON, "Übernehmen"))
    gone(s.program, OPTIONS)
    wait_for_counts(RECORDS, GERMAN)
    wait_for_page(1, 25, "the first page of the filtered records")
    state = find(the_list(), TOGGLE, "Filter verwenden").getState()
    if not state.contains(desktop.pyatspi.STATE_PRESSED) and not state.contains(desktop.pyatspi.STATE_CHECKED):
        raise StepFailed("the filter button is not down after the filter was set")


def filter_switch(s):
    button = find(the_list(), TOGGLE, "Filter verwenden")
    click(button)
    wait_for_counts(RECORDS, RECORDS)
    page(3)
    wait_for_page(51, 60, "page three of all records with the filter off")
    click(button)
    wait_for_counts(RECORDS, GERMAN)
    # Switching goes back to the first page; page two now ends with the last German record.
    wait_for_page(1, 25, "the first page after switching the filter on")
    page(2)
    r = wait_for_page(26, GERMAN, "page two of the filtered records")
    if sorted(n for n, row in r.items() if checked(row)) != list(MARKED):
        raise StepFailed("the marks did not survive the filter: %s" % sorted(n for n, row in r.items()
                                                                                if checked(row)))


def record_number():
    """The number the mail-merge bar's record input shows (its edit is the one of its two names with a text)."""
    find(main_window(S[0]), None, "Datensatznummer")
    for a in find_all(main_window(S[0]), None, "Datensatznummer"):
        t = text_of(a).strip()
        if re.match(r"^\d+$", t):
            return t
    return None


def row_becomes_current(s):
    r = rows()
    click(r[CURRENT], dx=extents(r[CURRENT])[2] // 2, dy=extents(r[CURRENT])[3] // 2)
    wait_until(lambda: record_number() == str(CURRENT),
               "the record number %d on the mail-merge bar (it reads %r)" % (CURRENT, record_number()))
    desktop.screenshot("record-list-current")


def close_list(s):
    click(find(the_list(), BUTTON, "Schließen"))
    gone(s.program, LIST)
    if record_number() != str(CURRENT):
        raise StepFailed("after closing the list the bar shows record %r" % record_number())


def print_marked(s):
    menu(s.program, "Seriendruck", "Nur ausgewählte Datensätze")
    desktop.print_to_pdf(s, PDF)


def three_printed(s):
    names = sorted({w[1] for w in wait_until(lambda: pdf_words(PDF), "the words of the PDF")
                    if re.match(r"^Name\d+$", w[1])})
    wanted = sorted("Name%d" % n for n in MARKED)
    if names != wanted:
        raise StepFailed("the PDF holds %s instead of %s" % (names, wanted))


S = []


def body(s):
    write_csv()
    s.step("start", start_program)
    s.step("a new layout of 3 x 8 labels", new_layout)
    s.step("a data source of 60 addresses", attach_csv)
    s.step("a text field with the name", name_field)
    s.step("the list shows 25 of the 60 records with the counts", open_list)
    s.step("all unmarked, three marked on page two", mark_three_on_page_two)
    s.step("the filter set in its editor", filter_in_its_editor)
    s.step("the filter switched off and on", filter_switch)
    s.step("a row selected on page two is the current record", row_becomes_current)
    s.step("closing keeps the current record", close_list)
    s.step("the marked records only, printed into a PDF file", print_marked)
    s.step("the PDF holds the three marked records", three_printed)


desktop.Scenario().run(body)
